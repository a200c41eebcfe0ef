#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/ContactTracker.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/PhysicsEntries.h"

class Collider;
class Rigidbody;
class Transform;

// The Bullet back-end of a scene's physics: the collision objects and bodies built from
// the components, kept in step with them, the wheels, and the touching pairs gathered
// after each step. Internal to platform/physics; the world's interface is PhysicsWorld.
class BulletWorld {
public:
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    bool resolveAll = true;     // a body came or went: every collider looks for its owner again
    uint32_t seenReparents = 0;  // Transform::reparentCount() at the last owner check
    // Object::destroyPendingCount() when colliders and bodies were last checked for
    // pending destroys, and the scale counters when their scales were; ~0: check.
    uint32_t seenColliderDestroys = ~0u, seenBodyDestroys = ~0u;
    uint32_t seenScaleChanges = ~0u, seenScaleReparents = ~0u;
    // Per-step scratch, kept to reuse its storage.
    std::vector<Candidate> candidates;
    std::vector<PairKey> candidateKeys;                    // the pair of each candidate
    std::vector<std::vector<ContactPoint>> sparePoints;  // storage of last step's point lists
    ContactTracker contacts;
    std::vector<const btCollisionObject*> wheelRoads;  // per wheel ray: the road meshes it met
    // Goes up whenever a static object comes or goes, so wheel neighbourhoods gather anew.
    uint64_t staticEpoch = 1;
    // Static solids that have moved since placed: wheel rays test them on their own.
    std::vector<ColliderEntry*> movers;

    BulletWorld();
    ~BulletWorld();

    // Bullet's default pools hold 4,096 contact manifolds and pair algorithms, laid out
    // at every scene load; a race keeps a few dozen. Past the pools Bullet allocates
    // from the heap, so nothing else changes.
    static btDefaultCollisionConstructionInfo PoolSizes();

    // ---- building ----

    static Vector3 ShapeScale(const Transform* t);

    // World pose of the collider's shape: its object pose moved by the scaled centre.
    static btTransform ColliderPose(const ColliderEntry& e);

    static btTransform BodyPose(const Rigidbody* rb);

    void BuildShape(ColliderEntry& e);

    void DropObject(ColliderEntry& e);

    void DropBody(BodyEntry& b);

    // Gives a static collider or a trigger its own collision object.
    void PlaceOwnObject(ColliderEntry& e);

    void RebuildBody(BodyEntry& b);

    void ApplyGravitySetting(BodyEntry& b);

    BodyEntry* FindOwner(const Collider* c) const;

    static void ChainOf(Transform* t, Transform*& root, Transform*& parent);

    // ---- one step ----

    void SyncColliders();

    // Own object or compound child, after a change of owner, shape or trigger flag.
    void RefreshObject(ColliderEntry& e);

    void SyncBodies(float dt);

    void SyncOwnObjects();

    // ---- wheels ----

    static Collider* ColliderOfHit(const btCollisionObject* obj, int childIndex);

    void SimulateWheels(BodyEntry& b, float dt);
    // The closest hit of a wheel's ray against one static road mesh, through the wheel's
    // cached piece of it; the same hit the mesh's whole tree would give.
    static void RayTestRoad(ColliderEntry& wheel, const btCollisionObject* road, btCollisionWorld::ClosestRayResultCallback& ray);
    // The world's ray test for a wheel, through its neighbourhood: meets exactly the
    // objects whose broadphase bounds the ray crosses, as the broadphase walk would, and
    // lists the road meshes among them in `roads` for RayTestRoad.
    void RayTestNear(ColliderEntry& wheel, const btCollisionObject* self, btCollisionWorld::ClosestRayResultCallback& ray,
                     std::vector<const btCollisionObject*>& roads);

    // ---- after the step ----

    void WriteBack();

    static ColliderEntry* EntryOf(const btCollisionObject* obj, int childIndex);

    static bool Dynamic(const ColliderEntry* e) { return e->body && !e->body->rb->isKinematic; }

    // Deepest overlap of two colliders measured afresh this step. A persistent manifold
    // can keep stale points between turned boxes until their world-aligned bounds part,
    // which would hold a trigger "inside" long after the shapes separated.
    float FreshDistance(ColliderEntry* a, ColliderEntry* b);
    // The same measure for a body of one box against a box collider, the common trigger
    // pair; false when the pair is of another kind.
    static bool FreshBoxDistance(const btCollisionObject* body, const btCollisionObject* box, const ColliderEntry* a,
                                 const ColliderEntry* b, float& distance);

    // The pairs with contact points after the step, in manifold order (replaces `out`).
    void GatherCandidates(std::vector<Candidate>& out);

    // ---- registration ----

    void RemoveCollider(Collider* c);

    void RemoveBody(Rigidbody* rb);
};
