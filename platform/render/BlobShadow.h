#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

// A soft dark ellipse on the ground under a car: the cheap shadow of cars beyond the
// reach of the sun's shadow map (near the camera the map draws the real one and the blob
// fades out). It lies flat at the object's position plus `offset` (world metres) and
// turns with the object's heading.
class BlobShadow final : public Behaviour {
public:
    Vector2 size{1.8f, 3.4f};     // metres across (x) and along (z)
    float opacity = 0.55f;        // darkness at the centre, 0..1
    Vector3 offset{0, 0.03f, 0};  // lifts it off the road to avoid flicker

    void OnEnable() override;
    void OnDisable() override;
};
