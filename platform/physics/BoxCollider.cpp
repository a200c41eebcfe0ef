#include "platform/physics/BoxCollider.h"

#include "platform/core/ComponentRegistry.h"

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

REGISTER_COMPONENT(BoxCollider, "BoxCollider") {
    r.Inherit<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}
