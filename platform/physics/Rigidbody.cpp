/*
 * Gathers what the game asks of a body until the physics world takes it over. Velocity changes
 * land in the cached velocities at once and raise velocityWritten_, while forces and torques add
 * up in fields meant for the next step. The point and relative variants convert their input and
 * then go through AddForce and AddTorque.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = v;
    velocityWritten_ = true;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    velocityWritten_ = true;
}

Vector3 Rigidbody::worldCenterOfMass() const { return transform()->TransformPoint(centerOfMass); }

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Spin adds the cross product with the arm: at 2 rad/s about y, a point 3 metres along +x
    // gains -6 m/s on z.
    return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps the impulse division finite when the mass is zero or negative.
    float m = mass > 1e-4f ? mass : 1e-4f;
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        // Stored as the force that gives this acceleration: 2 m/s² on 1200 kg becomes 2400 N. An
        // impulse of 600 on the same body adds 0.5 m/s at once.
        case ForceMode::Acceleration: force_ += force * m; break;
        case ForceMode::Impulse: SetVelocity(velocity_ + force / m); break;
        case ForceMode::VelocityChange: SetVelocity(velocity_ + force); break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(transform()->TransformDirection(localForce), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic) return;
    // Acceleration and impulse depend on the inertia, which is not held here, so each waits in its
    // own field. Only VelocityChange alters the spin immediately.
    switch (mode) {
        case ForceMode::Force: torque_ += torque; break;
        case ForceMode::Acceleration: angularAcceleration_ += torque; break;
        case ForceMode::Impulse: angularImpulse_ += torque; break;
        case ForceMode::VelocityChange: SetAngularVelocity(angularVelocity_ + torque); break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (isKinematic) return;
    Vector3 arm = worldPoint - worldCenterOfMass();
    AddForce(force, mode);
    Vector3 torque = Vector3::Cross(arm, force);
    // Acceleration and velocity change have no per-point meaning for the spin; treat
    // them as the force and impulse they stand for on this mass.
    float m = mass > 1e-4f ? mass : 1e-4f;
    // A velocity change of 1 m/s on 1000 kg, applied at right angles to a 0.5 metre arm, becomes
    // an angular impulse of 500.
    switch (mode) {
        case ForceMode::Force: AddTorque(torque, ForceMode::Force); break;
        case ForceMode::Acceleration: AddTorque(torque * m, ForceMode::Force); break;
        case ForceMode::Impulse: AddTorque(torque, ForceMode::Impulse); break;
        case ForceMode::VelocityChange: AddTorque(torque * m, ForceMode::Impulse); break;
    }
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(*gameObject()->scene()).Add(this); }

void Rigidbody::OnDisable() {
    // FindState is used instead of Of, so that disabling a body does not create a world just to
    // leave it.
    if (PhysicsWorld* w = gameObject()->scene()->FindState<PhysicsWorld>()) w->Remove(this);
}

REGISTER_COMPONENT(Rigidbody, "Rigidbody") {
    r.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("centerOfMass", &Rigidbody::centerOfMass);
}
