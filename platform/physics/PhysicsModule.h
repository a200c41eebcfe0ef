#pragma once
#include "platform/core/EngineModule.h"

// Steps the scene's physics world once per fixed step and delivers its contacts. Scenes
// without bodies or colliders never create a world, so they pay nothing.
class PhysicsModule final : public EngineModule {
public:
    void OnFixedStep(Scene& scene, float dt) override;
};
