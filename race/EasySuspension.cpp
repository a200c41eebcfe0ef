/*
 * Derives each wheel's spring, damper, force point and travel from the mass it carries. Start
 * collects the wheels once, and Update recomputes them every frame, so changes to the tuning
 * fields or the load take effect while driving.
 */
#include "race/EasySuspension.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

REGISTER_COMPONENT(EasySuspension, "EasySuspension") {
    r.Field("naturalFrequency", &EasySuspension::naturalFrequency)
        .Field("dampingRatio", &EasySuspension::dampingRatio)
        .Field("forceShift", &EasySuspension::forceShift)
        .Field("setSuspensionDistance", &EasySuspension::setSuspensionDistance);
}

void EasySuspension::Start() {
    m_Rigidbody = GetComponent<Rigidbody>();
    for (WheelCollider* wheel : GetComponentsInChildren<WheelCollider>(true)) wheels_.emplace_back(wheel);
}

void EasySuspension::Update() {
    const float centreY = m_Rigidbody ? m_Rigidbody->centerOfMass.y : 0.0f;
    const float gravity = Physics::gravity().magnitude();
    for (const Ref<WheelCollider>& ref : wheels_) {
        WheelCollider* wheel = ref.get();
        // Inactive wheels stay in the list and are tuned again once they are active.
        if (!wheel || !wheel->isActiveAndEnabled()) continue;
        JointSpring spring = wheel->suspensionSpring;
        const float m = wheel->sprungMass();
        const float root = std::sqrt(m) * naturalFrequency;
        // A sprung mass of 300 at frequency 10 gives stiffness 30000, and with ratio 0.8 a damper
        // of 2 x 0.8 x sqrt(30000 x 300) = 4800.
        spring.spring = root * root;
        spring.damper = 2 * dampingRatio * std::sqrt(spring.spring * m);
        wheel->suspensionSpring = spring;

        const Vector3 r = transform()->InverseTransformPoint(wheel->transform()->position());
        wheel->forceAppPointDistance = (centreY - r.y + wheel->radius) - forceShift;

        // The travel makes the spring carry its load at the target position. Mass cancels out:
        // gravity 9.81, target 0.5 and frequency 10 give about 0.196. A target of 0 would divide
        // by zero.
        if (spring.targetPosition > 0 && setSuspensionDistance)
            wheel->suspensionDistance = m * gravity / (spring.targetPosition * spring.spring);
    }
}
