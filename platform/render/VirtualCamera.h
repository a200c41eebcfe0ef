#pragma once
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

// A camera position the CameraBrain can show. Among the enabled ones on active objects
// the highest `priority` is live; on a tie the most recently activated wins. Without
// targets it shows its own pose; `follow` moves it to the target plus `followOffset`
// (world axes), `lookAt` turns it towards its target.
class VirtualCamera final : public Behaviour {
public:
    int priority = 10;
    float fieldOfView = 60.0f;  // vertical, degrees
    Ref<GameObject> follow;
    Ref<GameObject> lookAt;
    Vector3 followOffset{0, 3, -6};

    // Pose this camera asks for now (world).
    Vector3 DesiredPosition() const;
    Quaternion DesiredRotation() const;
    uint64_t activationStamp() const { return activationStamp_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t activationStamp_ = 0;
};
