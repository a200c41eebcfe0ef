#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/SceneState.h"

class BlobShadow;
class Camera;
class CameraBrain;
class MeshRenderer;
class VirtualCamera;

// What one scene has to draw, kept by the components themselves: each joins its list
// in OnEnable and leaves in OnDisable, so the lists hold exactly the live, visible ones
// and the renderer never walks the object tree.
class RenderWorld final : public SceneState {
public:
    std::vector<MeshRenderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<VirtualCamera*> virtualCameras;
    std::vector<CameraBrain*> brains;
    std::vector<BlobShadow*> shadows;
    // Bumped on each virtual-camera activation: among equal priorities the latest wins.
    uint64_t activationCounter = 0;

    template <class T>
    static void Join(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Leave(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
};
