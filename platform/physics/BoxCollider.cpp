/*
 * Packs the box's centre and size into the plain record that shapes are built from, and compares
 * such a record with the live fields, so a later edit shows up as a mismatch.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/ComponentRegistry.h"

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

bool BoxCollider::ShapeIs(const ColliderShape& b) const {
    return b.kind == ColliderShape::Kind::Box && b.center == center && b.size == size;
}

REGISTER_COMPONENT(BoxCollider, "BoxCollider") {
    r.Inherit<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}
