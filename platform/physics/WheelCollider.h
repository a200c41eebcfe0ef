#pragma once
#include "platform/core/Quaternion.h"
#include "platform/physics/Collider.h"

// Spring of a wheel's suspension.
struct JointSpring {
    float spring = 35000.0f;       // newtons per metre of compression
    float damper = 4500.0f;        // newton-seconds per metre
    float targetPosition = 0.5f;   // rest point: 0 fully extended, 1 fully compressed
};

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0;          // suspension force, newtons
    float forwardSlip = 0;    // slip ratio along the wheel
    float sidewaysSlip = 0;   // metres per second across the wheel
    Collider* collider = nullptr;
};

// A wheel as a ray: each step the world casts from the wheel centre down the body's up
// axis over suspensionDistance + radius, pushes the body up with the spring, and applies
// the tyre's drive, brake and grip at the contact. It is no shape of its own: it never
// touches triggers and sends no contact callbacks.
class WheelCollider final : public Collider {
public:
    Vector3 center;                     // wheel centre at full compression, local to the object
    float radius = 0.5f;                // metres
    float suspensionDistance = 0.3f;    // metres of travel below `center`
    JointSpring suspensionSpring;
    float forceAppPointDistance = 0.0f; // metres above the contact where the forces act
    float mass = 20.0f;                 // kg of the wheel itself (spin inertia)
    float wheelDampingRate = 0.25f;     // spin damping, newton-metre-seconds
    float forwardFriction = 1.0f;       // grip along the wheel, times the load
    float sidewaysFriction = 1.0f;      // grip across the wheel, times the load
    float motorTorque = 0.0f;           // newton-metres, positive drives forward
    float brakeTorque = 0.0f;           // newton-metres, never negative
    float steerAngle = 0.0f;            // degrees about the body's up, positive turns right

    // Share of the body's mass this wheel carries: the body mass split over its wheels
    // unless set.
    float sprungMass() const;
    void SetSprungMass(float kg) { sprungMassOverride_ = kg; }
    bool isGrounded() const { return grounded_; }
    float rpm() const;
    // Where the wheel is drawn: centre on the suspension and spin plus steer.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    bool GetGroundHit(WheelHit& hit) const;
    // Splits the wheel simulation of each physics step into sub-steps: stepsBelowThreshold
    // while the body is slower than speedThreshold (m/s), stepsAboveThreshold otherwise.
    // Applies to every wheel of the same body.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);

    ColliderShape Shape() const override { return {}; }

private:
    friend class BulletWorld;
    friend class PhysicsWorld;
    float sprungMassOverride_ = -1.0f;
    float autoSprungMass_ = 0.0f;
    float substepThreshold_ = 5.0f;
    int stepsBelow_ = 3, stepsAbove_ = 1;
    bool substepsConfigured_ = false;
    // Simulation state, written by the world each step.
    bool grounded_ = false;
    float travel_ = 0.0f;             // metres below `center` the wheel centre sits
    float spinAngle_ = 0.0f;          // degrees
    float spinVelocity_ = 0.0f;       // radians per second
    WheelHit hit_;
};
