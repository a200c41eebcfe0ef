#pragma once
#include "platform/core/Vector3.h"

class Collider;
class Rigidbody;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;  // metres from the ray origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
};
