#pragma once
#include "platform/physics/Collider.h"

class SphereCollider final : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;  // metres before scale (the largest scale axis applies)
    ColliderShape Shape() const override;
    bool ShapeIs(const ColliderShape& built) const override;
};
