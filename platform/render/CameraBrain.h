#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class VirtualCamera;

// Drives the Camera on its object ("Main Camera") from the live virtual camera. A change
// of live camera blends from the old camera to the new one over `defaultBlend` seconds
// (ease in and out); the first one is a cut. While both keep moving (on a rig) the blend
// follows both, and when both look at targets it turns towards the blended aim point, so
// a target both cameras frame stays in the picture all through the blend. Runs after
// LateUpdate, so it sees the frame's final target poses.
class CameraBrain final : public Behaviour {
public:
    float defaultBlend = 2.0f;  // seconds of scaled time; 0 cuts

    VirtualCamera* activeVirtualCamera() const { return live_.get(); }
    bool isBlending() const { return blendDuration_ > 0 && blendElapsed_ < blendDuration_; }

    // Picks the live camera, advances the blend and moves the camera object.
    void Tick(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> from_;  // the camera blended from; null: from the frozen pose below
    Ref<GameObject> anchor_;   // the new camera's target an interrupted blend rides with
    Vector3 fromPosition_{};   // world, or relative to anchor_
    Vector3 fromAim_{};        // relative to anchor_
    Quaternion fromRotation_{};
    float fromFov_ = 60.0f;
    float blendElapsed_ = 0, blendDuration_ = 0;
};
