#pragma once
#include <memory>

#include "platform/core/SceneState.h"
#include "platform/core/Vector3.h"
#include "platform/physics/RaycastHit.h"

class BulletWorld;
class Collider;
class Rigidbody;
class Scene;

// The physics of one scene: created when its first body or collider is enabled, stepped
// by the engine's fixed step right after the FixedUpdate callbacks, gone with the scene.
// One step: take over the poses and settings the game changed, wheels, integrate,
// write the bodies' poses back, then deliver the contacts that began or ended.
class PhysicsWorld final : public SceneState {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of a scene, created on first use.
    static PhysicsWorld& Of(Scene& scene);

    static constexpr Vector3 kDefaultGravity{0, -9.81f, 0};  // metres per second squared

    Vector3 gravity() const;
    void SetGravity(Vector3 g);

    void Step(float dt);

    // Closest non-trigger collider along the ray (triggers too when asked).
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers = false);

    // Registration, driven by the components' enable and disable.
    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);
    Rigidbody* AttachedBody(const Collider* c) const;

    // Counts, for benchmarks and tests.
    int bodyCount() const;
    int colliderCount() const;

private:
    std::unique_ptr<BulletWorld> impl_;
};
