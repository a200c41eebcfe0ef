/*
 * Steps the scene's physics world on each fixed step, if one exists.
 */
#include "platform/physics/PhysicsModule.h"

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

void PhysicsModule::OnFixedStep(Scene& scene, float dt) {
    if (PhysicsWorld* w = scene.FindState<PhysicsWorld>()) w->Step(dt);
}
