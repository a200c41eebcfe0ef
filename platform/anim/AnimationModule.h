#pragma once
#include "platform/core/EngineModule.h"

// Samples the scene's animators and particle systems once per frame, after LateUpdate,
// so they read the poses and parameters the frame's updates left.
class AnimationModule final : public EngineModule {
public:
    void OnAfterLateUpdate(Scene& scene) override;
};
