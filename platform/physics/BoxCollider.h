#pragma once
#include "platform/physics/Collider.h"

class BoxCollider final : public Collider {
public:
    Vector3 center;                      // local offset of the box centre
    Vector3 size = Vector3::one();       // local edge lengths, metres before scale
    ColliderShape Shape() const override;
    bool ShapeIs(const ColliderShape& built) const override;
};
