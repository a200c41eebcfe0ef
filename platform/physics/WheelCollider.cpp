/*
 * Reads suspension settings from JSON and answers questions about a wheel's state. The simulation
 * itself runs in BulletWorld, a friend that writes the private state at each step; the getters
 * here turn that state into mass, rpm, pose and ground contact. Before the first step they work
 * from the initial values.
 */
#include "platform/physics/WheelCollider.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/physics/Rigidbody.h"

// {"spring": 35000, "damper": 4500, "targetPosition": 0.5}; missing keys keep defaults.
template <>
struct FieldCodec<JointSpring> {
    static bool Read(JointSpring& out, const JsonValue& v, FieldReader& r) {
        if (!v.isObject()) {
            r.Error(std::string("expected an object {spring, damper, targetPosition}, found ") +
                    JsonValue::TypeName(v.type()));
            return false;
        }
        // Values go straight into out, so keys read before an error stay written.
        for (const auto& [key, value] : v.members()) {
            float* target = key == "spring" ? &out.spring
                            : key == "damper" ? &out.damper
                            : key == "targetPosition" ? &out.targetPosition
                                                      : nullptr;
            if (!target) {
                r.Error("unknown spring key \"" + key + "\"");
                return false;
            }
            if (!FieldCodec<float>::Read(*target, value, r)) return false;
        }
        return true;
    }
    static void Copy(const JointSpring& s, JointSpring& d, const CloneMap&) { d = s; }
};

float WheelCollider::sprungMass() const {
    // Negative means unset, so an override of 0 is honoured.
    if (sprungMassOverride_ >= 0) return sprungMassOverride_;
    if (autoSprungMass_ > 0) return autoSprungMass_;
    // Not simulated yet: split the body's mass over its wheels now.
    Rigidbody* rb = attachedRigidbody();
    if (!rb) return 0;
    size_t wheels = rb->GetComponentsInChildren<WheelCollider>().size();
    // A 1200 kg body with four wheels gives 300 kg each. If the search finds no wheel, this one
    // carries the whole mass.
    return wheels ? rb->mass / static_cast<float>(wheels) : rb->mass;
}

// Radians per second to turns per minute: 10 rad/s is about 95.5 rpm.
float WheelCollider::rpm() const { return spinVelocity_ * 60.0f / (2.0f * Mathf::PI); }

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Transform* t = transform();
    Quaternion rot = t->rotation();
    // travel_ is subtracted in world space along the rotated up axis, so the object's scale does
    // not stretch it.
    position = t->TransformPoint(center) - (rot * Vector3::up()) * travel_;
    // Read from right to left: spin about the wheel's own axle, then steer, then the object's
    // rotation. With spin and steer swapped, the steering axis would tumble as the wheel rolls.
    rotation = rot * Quaternion::Euler(0, steerAngle, 0) * Quaternion::Euler(spinAngle_, 0, 0);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // In the air hit is left untouched, so callers must check the result before reading it.
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold) {
    substepThreshold_ = speedThreshold;
    // At least one sub-step is kept on either side of the threshold, even when 0 or less is
    // passed.
    stepsBelow_ = std::max(1, stepsBelowThreshold);
    stepsAbove_ = std::max(1, stepsAboveThreshold);
    substepsConfigured_ = true;
}

REGISTER_COMPONENT(WheelCollider, "WheelCollider") {
    // Sprung mass and sub-step settings are not registered as fields; they are set through their
    // methods.
    r.Inherit<Collider>()
        .Field("center", &WheelCollider::center)
        .Field("radius", &WheelCollider::radius)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("suspensionSpring", &WheelCollider::suspensionSpring)
        .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .Field("mass", &WheelCollider::mass)
        .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .Field("forwardFriction", &WheelCollider::forwardFriction)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .Field("motorTorque", &WheelCollider::motorTorque)
        .Field("brakeTorque", &WheelCollider::brakeTorque)
        .Field("steerAngle", &WheelCollider::steerAngle);
}
