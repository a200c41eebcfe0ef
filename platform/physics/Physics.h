#pragma once
#include <limits>

#include "platform/core/Vector3.h"
#include "platform/physics/RaycastHit.h"

// Game-facing queries on the current scene's physics.
class Physics {
public:
    static Vector3 gravity();            // metres per second squared; (0, -9.81, 0) by default
    static void SetGravity(Vector3 g);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), bool hitTriggers = false);
};
