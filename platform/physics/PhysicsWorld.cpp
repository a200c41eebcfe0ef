/*
 * Keeps a registry entry for each enabled collider and body, and lets a BulletWorld do the physics
 * behind the public calls. Add stores an entry in impl_ and puts its address in the component's
 * handle_, which later marks it as registered and leads AttachedBody to its cached owner. Step
 * brings the entries up to date, integrates, writes poses back and ends with the contact
 * callbacks. Raycast queries the same Bullet world between steps.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<BulletWorld>()) {}
// Defined here because unique_ptr needs the complete BulletWorld to delete it, and the header only
// declares that type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Scene& scene) { return scene.State<PhysicsWorld>(); }

Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->world.setGravity(ToBt(g));
    // Bullet holds gravity per body as well as per world, so each body's own setting is applied
    // again. Entries that have no Bullet body yet are skipped.
    for (auto& b : impl_->bodies)
        if (b->body) impl_->ApplyGravitySetting(*b);
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

void PhysicsWorld::Add(Collider* c) {
    if (!c || c->handle_) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = c;
    e->transform = c->transform();
    e->wheel = dynamic_cast<WheelCollider*>(c);
    e->index = impl_->colliders.size();
    // The entry lives on the heap, so this raw pointer stays valid when the vector grows and moves
    // its unique_ptrs.
    c->handle_ = e.get();
    impl_->colliders.push_back(std::move(e));
    // A newcomer may be pending already, and its scale is not known yet.
    impl_->seenColliderDestroys = impl_->seenScaleChanges = ~0u;
}

void PhysicsWorld::Remove(Collider* c) {
    if (c) impl_->RemoveCollider(c);
}

void PhysicsWorld::Add(Rigidbody* rb) {
    if (!rb || rb->handle_) return;
    auto b = std::make_unique<BodyEntry>();
    b->rb = rb;
    b->index = impl_->bodies.size();
    rb->handle_ = b.get();
    impl_->bodies.push_back(std::move(b));
    // A new body may become the owner of colliders that were registered before it.
    impl_->resolveAll = true;
    impl_->seenBodyDestroys = ~0u;
}

void PhysicsWorld::Remove(Rigidbody* rb) {
    if (rb) impl_->RemoveBody(rb);
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider* c) const {
    auto* e = static_cast<const ColliderEntry*>(c->handle_);
    // The cached owner counts only once resolved; before that, or for an unregistered collider,
    // the owner is looked up afresh. The collider itself must not be null.
    if (e && e->resolved) return e->body ? e->body->rb : nullptr;
    BodyEntry* owner = impl_->FindOwner(c);
    return owner ? owner->rb : nullptr;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers) {
    Vector3 dir = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones. On every false return the caller's hit is left as it was.
    if (dir == Vector3{} || !(maxDistance > 0)) return false;
    // Bullet needs a finite end point, so an infinite ray is cut to 100000 metres.
    float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
        bool triggers;
        Ray(const btVector3& f, const btVector3& t, bool trig) : ClosestRayResultCallback(f, t), triggers(trig) {
            m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            m_collisionFilterGroup = kGroupStatic | kGroupBody;
            m_collisionFilterMask = kGroupStatic | kGroupBody;
        }
        int child = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // Bullet reports the child index of a compound shape in m_triangleIndex. It passes on
            // only hits no farther than the closest so far, so the last index stored belongs to
            // the final hit.
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!triggers && (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
            // The user pointer is read as a BodyEntry only after the kind check, because other
            // kinds of object do not carry one.
            return obj->getUserIndex() != kKindBody || !static_cast<const BodyEntry*>(obj->getUserPointer())->solids.empty();
        }
    } ray(from, to, hitTriggers);
    impl_->world.rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    hit = RaycastHit{};
    hit.point = FromBt(ray.m_hitPointWorld);
    hit.normal = FromBt(ray.m_hitNormalWorld).normalized();
    // The fraction runs from 0 to 1 along the ray: 0.25 of a 20 metre ray gives 5 metres.
    hit.distance = ray.m_closestHitFraction * length;
    hit.collider = BulletWorld::ColliderOfHit(ray.m_collisionObject, ray.child);
    hit.rigidbody = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    return true;
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0)) return;
    BulletWorld& w = *impl_;
    w.SyncColliders();
    w.SyncBodies(dt);
    w.SyncOwnObjects();
    // Wheels run after the poses are synced and before integration, so their effect on the bodies
    // counts in this same step.
    for (auto& b : w.bodies) w.SimulateWheels(*b, dt);
    // Zero sub-steps makes Bullet advance by exactly dt. Its default would cut a dt of 0.02 into
    // one step of 1/60 and carry the remainder over.
    w.world.stepSimulation(dt, 0);
    w.WriteBack();

    // The pairs touching now, against those of the last step, then their callbacks.
    std::vector<Candidate>& candidates = w.candidates;
    w.GatherCandidates(candidates);
    std::vector<ContactEvent> events =
        w.contacts.Update(candidates, [&w](ColliderEntry* a, ColliderEntry* b) { return w.FreshDistance(a, b); });
    // Delivered last, so callbacks see the poses written back by this step.
    ContactTracker::Deliver(events);
}
