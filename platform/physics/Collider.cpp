#include "platform/physics/Collider.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

Rigidbody* Collider::attachedRigidbody() const {
    if (PhysicsWorld* w = gameObject()->scene()->FindState<PhysicsWorld>()) return w->AttachedBody(this);
    return GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() { PhysicsWorld::Of(*gameObject()->scene()).Add(this); }

void Collider::OnDisable() {
    if (PhysicsWorld* w = gameObject()->scene()->FindState<PhysicsWorld>()) w->Remove(this);
}

// The base has no registered type of its own (it is abstract); its fields come first in
// every concrete collider.
template <>
void ComponentReflection<Collider>::Describe(ComponentTypeBuilder<Collider>& r) {
    r.Field("isTrigger", &Collider::isTrigger);
}
