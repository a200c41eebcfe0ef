#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A body moved by the physics world, with the colliders on its object and below it as
// its shape. Physics-driven: forces, gravity and contacts move it, and the world writes
// its pose to the transform after every step; a pose the game sets between steps is
// taken over as a teleport (velocity kept). Kinematic: it ignores forces and follows
// the pose the game sets, pushing physics-driven bodies out of its way.
// Settings are read at every step, so changing a field takes effect at the next one.
class Rigidbody final : public Behaviour {
public:
    float mass = 1.0f;            // kg
    float drag = 0.0f;            // per second: each step removes drag x dt of the velocity
    float angularDrag = 0.05f;    // per second, the same rule for the spin
    bool useGravity = true;
    bool isKinematic = false;
    Vector3 centerOfMass;         // in the object's local space; the object origin by default

    Vector3 velocity() const { return velocity_; }          // metres per second
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const { return angularVelocity_; }  // radians per second, world axes
    void SetAngularVelocity(Vector3 w);
    Vector3 worldCenterOfMass() const;
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // Forces act during the next step; impulses change the velocity at once.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class BulletWorld;
    friend class PhysicsWorld;
    Vector3 velocity_, angularVelocity_;
    bool velocityWritten_ = false;     // game set a velocity since the last step
    Vector3 force_, torque_;           // newtons and newton-metres for the next step
    Vector3 angularImpulse_;           // newton-metre-seconds for the next step
    Vector3 angularAcceleration_;      // radians per second squared for the next step
    void* handle_ = nullptr;           // the world's entry while registered
};
