/*
 * Turns the capsule's fields into the shape the world builds from, and answers whether a built
 * shape still matches them. Both methods must cover the same fields: one left out of ShapeIs()
 * could change without the difference being noticed.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/ComponentRegistry.h"

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

bool CapsuleCollider::ShapeIs(const ColliderShape& b) const {
    return b.kind == ColliderShape::Kind::Capsule && b.center == center && b.radius == radius && b.height == height &&
           b.direction == direction;
}

REGISTER_COMPONENT(CapsuleCollider, "CapsuleCollider") {
    r.Inherit<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}
