#pragma once

class GameObject;

namespace cargen {

// The two power-up emblems, built as small 3D pieces in the current scene so their
// pictures are lit and cut out like the cars'. Both face +Z, towards the studio camera.
struct PropModels {
    static GameObject* Shield();  // power-up 0
    static GameObject* Charge();  // power-up 1
};

}  // namespace cargen
