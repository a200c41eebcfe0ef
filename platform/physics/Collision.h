#pragma once
#include <vector>

#include "platform/core/Vector3.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of a contact, in world space.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;            // from the other collider towards this one
    float separation = 0;      // metres; negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter receives: the other side of a contact that has just begun. Valid
// only during the callback; keep a Ref to the collider or object if you need it later.
class Collision {
public:
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other collider's body, null for a static collider
    GameObject* gameObject = nullptr; // the other collider's object
    Transform* transform = nullptr;   // that object's transform
    Vector3 relativeVelocity;         // metres per second, this side minus the other at the contact
    std::vector<ContactPoint> contacts;
};
