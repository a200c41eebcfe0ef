#pragma once
#include <string>

class Scene;

// Scenes by build index (0 race and menus, 1 bonus level, 2 trial car), built from the
// scene files listed in "scenes/index".
class SceneManager {
public:
    // Takes effect at the end of the current frame; the old scene is torn down first.
    static void LoadScene(int buildIndex);
    static Scene& GetActiveScene();
};
