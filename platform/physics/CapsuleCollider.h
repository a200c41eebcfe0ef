#pragma once
#include "platform/physics/Collider.h"

class CapsuleCollider final : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included; below 2 x radius it is a sphere
    int direction = 1;    // axis: 0 X, 1 Y, 2 Z
    ColliderShape Shape() const override;
    bool ShapeIs(const ColliderShape& built) const override;
};
