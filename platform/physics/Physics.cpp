/*
 * Passes the game's physics calls to the current scene's world, with a plain answer when there is
 * no engine, scene or world.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
// Queries never create a world: a scene without bodies or colliders keeps paying nothing.
PhysicsWorld* CurrentWorld(bool create) {
    Engine* e = Engine::Current();
    if (!e || !e->hasScene()) return nullptr;
    return create ? &PhysicsWorld::Of(e->scene()) : e->scene().FindState<PhysicsWorld>();
}
}  // namespace

Vector3 Physics::gravity() {
    PhysicsWorld* w = CurrentWorld(false);
    return w ? w->gravity() : PhysicsWorld::kDefaultGravity;
}

void Physics::SetGravity(Vector3 g) {
    // Creates the world if needed, so that the setting has somewhere to live before the first body
    // or collider comes.
    if (PhysicsWorld* w = CurrentWorld(true)) w->SetGravity(g);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, bool hitTriggers) {
    PhysicsWorld* w = CurrentWorld(false);
    // Without a world this is a miss and `hit` is left as it was.
    return w && w->Raycast(origin, direction, maxDistance, hit, hitTriggers);
}
