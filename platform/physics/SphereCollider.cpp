/*
 * Describes a sphere by its centre and unscaled radius, and tells whether an already built shape
 * still matches those two fields without making a new description.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/ComponentRegistry.h"

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

bool SphereCollider::ShapeIs(const ColliderShape& b) const {
    return b.kind == ColliderShape::Kind::Sphere && b.center == center && b.radius == radius;
}

REGISTER_COMPONENT(SphereCollider, "SphereCollider") {
    r.Inherit<Collider>().Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}
