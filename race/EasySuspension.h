#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Rigidbody;
class WheelCollider;

// Tunes the wheel colliders' springs from a natural frequency and a damping ratio, so a
// car of any mass settles the same way.
class EasySuspension : public Behaviour {
public:
    float naturalFrequency = 10;  // hertz-like: stiffness = sprung mass x frequency^2
    float dampingRatio = 0.8f;
    float forceShift = 0.03f;     // metres the force point sits below the centre of mass
    bool setSuspensionDistance = true;
    Ref<Rigidbody> m_Rigidbody;

    void Start() override;
    void Update() override;

private:
    std::vector<Ref<WheelCollider>> wheels_;  // found at start: a car keeps its wheels
};
