#pragma once
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

class Mesh;
class Rigidbody;

// What a collider asks the physics world to build. Sizes are in the collider object's
// local units; the world applies the object's scale.
struct ColliderShape {
    enum class Kind : uint8_t { None, Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::None;
    Vector3 center;      // offset in the object's local space
    Vector3 size;        // box edge lengths
    float radius = 0;    // sphere, capsule
    float height = 0;    // capsule, end to end
    int direction = 1;   // capsule axis: 0 X, 1 Y, 2 Z
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    bool operator==(const ColliderShape&) const = default;
};

// Base of the colliders. A collider belongs to the nearest Rigidbody on its object or
// above it; without one it is static (it may still be moved by the game or an animation,
// and the world follows it every step).
//
// Contacts are reported once per pair of colliders when they begin (OnTriggerEnter or
// OnCollisionEnter) and, for triggers, when they end (OnTriggerExit), to every behaviour
// on each collider's object and on its body's object, disabled ones included (so a
// handler can decide by its own enabled flag). A trigger pair needs a Rigidbody on at
// least one side, a collision pair a non-kinematic one. A disabled, inactive or
// destroyed collider takes part in no contact from the next step on and sends no exit.
class Collider : public Behaviour {
public:
    bool isTrigger = false;

    // The body this collider moves with, or null when static.
    Rigidbody* attachedRigidbody() const;
    // Shape to build, or Kind::None for colliders that are not shapes (wheels).
    virtual ColliderShape Shape() const = 0;
    // Whether Shape() would still give `built`. The world asks every step for every
    // collider, so the kinds answer from their fields without making a shape.
    virtual bool ShapeIs(const ColliderShape& built) const { return Shape() == built; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;

private:
    friend class BulletWorld;
    friend class ContactTracker;
    friend class PhysicsWorld;
    void* handle_ = nullptr;  // the world's entry while registered
};
