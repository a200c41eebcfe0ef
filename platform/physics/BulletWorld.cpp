/*
 * Mirrors the engine's colliders and rigidbodies into a Bullet world and carries the results back.
 * SyncColliders, SyncBodies and SyncOwnObjects push shapes, poses and forces in, SimulateWheels
 * adds suspension and tyre forces found by rays, WriteBack returns poses and velocities, and
 * GatherCandidates turns Bullet's manifolds into ordered collider pairs. SyncColliders has to run
 * before SyncBodies, because it only marks a body dirty and the old compound may point at a freed
 * shape until SyncBodies rebuilds it. The entries own the Bullet objects; staticEpoch tells the
 * wheels when their cached pointers to statics are out of date.
 */
#include "platform/physics/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Mesh.h"

namespace {

// Closest-hit callback for one wheel ray that also remembers which part of a compound was struck,
// so that ColliderOfHit can name the collider afterwards.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* self;
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* own)
        : ClosestRayResultCallback(from, to), self(own) {
        // The default sub-simplex cast is off by centimetres on large boxes, which
        // would shake the suspension; GJK is exact enough.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        m_collisionFilterGroup = kGroupStatic | kGroupBody;
        m_collisionFilterMask = kGroupStatic | kGroupBody;
    }
    int child = -1;  // compound child hit, for bodies of several colliders
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet puts a compound's child number in m_triangleIndex. A static mesh puts its
        // triangle number there, which ColliderOfHit ignores because such an object belongs to one
        // collider. A plain convex shape gives no shape info, hence -1.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Any object whose own shape is a triangle mesh counts as a road; no tag or layer is looked at. A
// mesh inside a kinematic body's compound does not, since the object's shape is then the compound.
bool IsRoad(const btCollisionObject* obj) {
    return obj->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// What a wheel's ray tests of the objects it meets: no triggers, not its own body.
bool RayMayHit(const btCollisionObject* obj, const btCollisionObject* self) {
    // The no-contact-response flag is how PlaceOwnObject marks a trigger.
    if (obj == self || (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    if (obj->getUserIndex() == kKindCollider) {
        auto* e = static_cast<const ColliderEntry*>(obj->getUserPointer());
        if (e->body && e->body->body.get() == self) return false;
    }
    return true;
}

// Static solids of a box that have not moved, split into road meshes and the rest.
struct NeighbourCollector : btBroadphaseAabbCallback {
    WheelNeighbourhood* near = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj->getUserIndex() != kKindCollider) return true;  // bodies are tested on their own
        auto* e = static_cast<const ColliderEntry*>(obj->getUserPointer());
        // Moved colliders are offered to every ray through the movers list, so gathering them here
        // as well would repeat the work.
        if (e->body || e->isTrigger || e->moved) return true;
        (IsRoad(obj) ? near->roads : near->solids).push_back(obj);
        return true;
    }
};

// Sorts by the same key as a body's solids and wheels, so the order of the ray tests does not
// follow the layout of the broadphase tree.
bool ByCreation(const btCollisionObject* a, const btCollisionObject* b) {
    return OrderOf(static_cast<const ColliderEntry*>(a->getUserPointer())->collider) <
           OrderOf(static_cast<const ColliderEntry*>(b->getUserPointer())->collider);
}

// How far around its rays a wheel's neighbourhood reaches: a car crosses it in several
// steps, and few solids stand that close to the road.
constexpr float kNeighbourhoodMargin = 4.0f;

// Bullet's ray test of one triangle (btTriangleRaycastCallback::processTriangle), the same
// sums in the same order, so a hit and its fraction match it to the bit; the triangle's
// own terms come ready from the piece. `from` and `to` are in the mesh's frame. True
// when the ray meets the triangle nearer than `fraction`, which then becomes the hit's.
bool RayMeetsTriangle(const RoadPiece::Triangle& tri, const btVector3& from, const btVector3& to, unsigned flags,
                      btScalar& fraction, btVector3& normal) {
    // The normal is not of unit length, so both distances are scaled by its length; the scale
    // cancels in the division. With distA 6 and distB -2 the ray crosses the plane at 6 / 8 = 0.75
    // of its length.
    btScalar distA = tri.normal.dot(from);
    distA -= tri.planeOffset;
    btScalar distB = tri.normal.dot(to);
    distB -= tri.planeOffset;
    // A zero product is a miss, so a ray that ends on the plane or lies in it reports nothing. A
    // degenerate triangle has a zero normal and thus two zero distances, and also leaves here,
    // before the normalize further down.
    if (distA * distB >= btScalar(0)) return false;  // both ends on one side
    if ((flags & btTriangleRaycastCallback::kF_FilterBackfaces) && distA <= btScalar(0)) return false;
    const btScalar projLength = distA - distB;
    const btScalar distance = distA / projLength;
    // The negated comparisons here and below also turn away a NaN, which a plain "greater or
    // equal" test would let through.
    if (!(distance < fraction)) return false;
    btVector3 point;
    point.setInterpolate3(from, to, distance);
    const btVector3 v0p = tri.corners[0] - point;
    const btVector3 v1p = tri.corners[1] - point;
    // The cross products tell on which side of each edge the point lies. The tolerance is slightly
    // negative (-0.0001 times the squared normal length), so a point a hair outside still counts
    // and a ray cannot slip between two triangles that share an edge.
    if (!(v0p.cross(v1p).dot(tri.normal) >= tri.edgeTolerance)) return false;
    const btVector3 v2p = tri.corners[2] - point;
    if (!(v1p.cross(v2p).dot(tri.normal) >= tri.edgeTolerance)) return false;
    if (!(v2p.cross(v0p).dot(tri.normal) >= tri.edgeTolerance)) return false;
    normal = tri.normal;
    normal.normalize();
    // distA at or below zero means the ray starts behind the triangle; the flip makes the reported
    // normal face the ray's start.
    if (!(flags & btTriangleRaycastCallback::kF_KeepUnflippedNormal) && distA <= btScalar(0)) normal = -normal;
    fraction = distance;
    return true;
}

// Collects the triangle numbers a box query meets. BuildShape makes meshes of a single part, so
// any other part number tells RayTestRoad that its cached piece cannot stand for the shape.
struct TriangleCollector : btNodeOverlapCallback {
    std::vector<int>* out = nullptr;
    bool otherParts = false;
    void processNode(int part, int triangle) override {
        if (part != 0) otherParts = true;
        out->push_back(triangle);
    }
};

// How far around the ray a piece reaches: a car crosses it in several steps; a ray then
// tests only the few triangles whose bounds it meets.
constexpr float kRoadPieceMargin = 3.0f;
// One piece per road mesh, so a wheel on a seam keeps both sides cached. A fifth mesh pushes out
// the piece that was added first.
constexpr size_t kRoadPiecesPerWheel = 4;
// How many steps of the wheel's last move a piece reaches ahead, and at most how far.
constexpr float kRoadPieceStepsAhead = 8.0f;
constexpr float kRoadPieceMaxAhead = 8.0f;
// Raised before use, so real builds start at 1 and 0 can mark a piece that matches nothing. As no
// number is used twice, a new entry at a freed one's address is not mistaken for the old mesh.
uint64_t g_shapeBuilds = 0;

}  // namespace

BulletWorld::BulletWorld() {
    world.setGravity(ToBt(PhysicsWorld::kDefaultGravity));
    // Statics are refreshed by hand when they move, so the step need not visit them.
    world.setForceUpdateAllAabbs(false);
    // A moving object's broadphase box reaches half its size ahead the way it moves, so
    // the tree is re-fitted (and the moved leaf's pairs searched) every few steps, not
    // every step. Only the broadphase's candidate pairs grow: contacts and triggers come
    // from the shapes themselves.
    broadphase.setVelocityPrediction(1.0f);
}

// Bullet falls back to the heap when these pools run full, so the sizes bound the memory reserved
// up front and not the number of contacts.
btDefaultCollisionConstructionInfo BulletWorld::PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// The world holds plain pointers to objects the entries own, so they are taken out while both
// sides still exist.
BulletWorld::~BulletWorld() {
    for (auto& c : colliders) DropObject(*c);
    for (auto& b : bodies) DropBody(*b);
}

// Mirrored scales are made positive because Bullet's extents and radii must be: (-2, 1, 1) builds
// the same shape as (2, 1, 1). ColliderPose uses the signed scale for the centre.
Vector3 BulletWorld::ShapeScale(const Transform* t) {
    Vector3 s = t->lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// The scale is baked into the shape, so only the centre needs it here: position (10, 0, 0), scale
// 2 and centre (1, 0, 0) without rotation give (12, 0, 0). It reads e.shape, so BuildShape must
// have filled that first.
btTransform BulletWorld::ColliderPose(const ColliderEntry& e) {
    Transform* t = e.transform;
    Vector3 scale = t->lossyScale();
    Quaternion rot = t->rotation();
    return Pose(t->position() + rot * Vector3::Scale(e.shape.center, scale), rot);
}

// Bullet's origin for a body is its centre of mass, not the transform's position. WriteBack takes
// the same offset off again.
btTransform BulletWorld::BodyPose(const Rigidbody* rb) {
    Transform* t = rb->transform();
    return Pose(t->TransformPoint(rb->centerOfMass), t->rotation());
}

// Replaces only the entry's shape data. The entry's own object and its body's compound still point
// at the old shape, so the caller must follow with RefreshObject and, for a solid on a body, have
// that body rebuilt.
void BulletWorld::BuildShape(ColliderEntry& e) {
    e.shapeBuild = ++g_shapeBuilds;
    // The shape goes first: a mesh shape reads meshArray, which in turn points into the two
    // vectors.
    e.btShape.reset();
    e.meshArray.reset();
    e.meshVertices.clear();
    e.meshIndices.clear();
    e.shape = e.collider->Shape();
    e.builtScale = ShapeScale(e.transform);
    e.isTrigger = e.collider->isTrigger;
    const Vector3 s = e.builtScale;
    switch (e.shape.kind) {
        case ColliderShape::Kind::Box: {
            // Bullet takes half extents: size (2, 1, 4) at scale (1, 2, 1) gives (1, 1, 2). A flat
            // or zero edge is raised to a millimetre so the box keeps some thickness.
            Vector3 half = Vector3::Scale(e.shape.size, s) * 0.5f;
            half = {std::max(std::fabs(half.x), 1e-3f), std::max(std::fabs(half.y), 1e-3f),
                    std::max(std::fabs(half.z), 1e-3f)};
            e.btShape = std::make_unique<btBoxShape>(ToBt(half));
            break;
        }
        case ColliderShape::Kind::Sphere:
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1,
            // 3, 2) becomes 1.5.
            e.btShape = std::make_unique<btSphereShape>(
                std::max(e.shape.radius * std::max({s.x, s.y, s.z}), 1e-3f));
            break;
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(e.shape.direction, 0, 2);
            float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            float r = std::max(e.shape.radius * across, 1e-3f);
            // Bullet wants the length between the two caps, not the full height. Height 2 and
            // radius 0.5 along y at scale (1, 1.5, 1) give 3 - 1 = 2. If the height is under two
            // radii the length is 0 and the capsule is a sphere.
            float cyl = std::max(e.shape.height * along - 2 * r, 0.0f);
            if (axis == 0) e.btShape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 1) e.btShape = std::make_unique<btCapsuleShape>(r, cyl);
            else e.btShape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            const Mesh* m = e.shape.mesh;
            // A missing or empty mesh leaves btShape null. The entry stays in the list, and
            // PlaceOwnObject and RebuildBody pass over it.
            if (!m || m->triangles.size() < 3 || m->vertices.empty()) break;
            e.meshVertices.reserve(m->vertices.size() * 3);
            // The scale goes into the copied vertices, so the shape's own local scaling stays at
            // 1, which RayTestRoad requires for its cached pieces.
            for (Vector3 v : m->vertices) {
                e.meshVertices.push_back(v.x * s.x);
                e.meshVertices.push_back(v.y * s.y);
                e.meshVertices.push_back(v.z * s.z);
            }
            // Leftover indices are dropped: 8 indices make 2 triangles.
            size_t triCount = m->triangles.size() / 3;
            e.meshIndices.reserve(triCount * 3);
            for (size_t i = 0; i < triCount * 3; ++i) {
                uint32_t idx = m->triangles[i];
                // An index past the last vertex becomes 0, so Bullet does not read beyond the
                // vertex array.
                e.meshIndices.push_back(idx < m->vertices.size() ? static_cast<int>(idx) : 0);
            }
            // Bullet keeps pointers into these vectors and copies nothing, so they must not grow
            // or change while the shape lives. The strides are in bytes.
            e.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(triCount), e.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(m->vertices.size()), e.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            e.btShape = std::make_unique<btBvhTriangleMeshShape>(e.meshArray.get(), true);
            break;
        }
        case ColliderShape::Kind::None:
            break;
    }
}

// Raising staticEpoch makes every wheel gather its neighbourhood anew, as the cached lists hold
// plain pointers to the object freed here. Leaving the movers list lets a collider that is placed
// again start as an unmoved one.
void BulletWorld::DropObject(ColliderEntry& e) {
    if (e.object) {
        world.removeCollisionObject(e.object.get());
        e.object.reset();
        ++staticEpoch;
    }
    if (e.moved) {
        movers.erase(std::find(movers.begin(), movers.end(), &e));
        e.moved = false;
    }
}

// Takes the body out of the world but keeps the btRigidBody, so that RebuildBody can fit it with a
// new shape and keep its velocity.
void BulletWorld::DropBody(BodyEntry& b) {
    if (b.body && b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

void BulletWorld::PlaceOwnObject(ColliderEntry& e) {
    DropObject(e);
    if (!e.btShape) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(e.btShape.get());
    // The user index says what the user pointer is: EntryOf and ColliderOfHit cast to a
    // ColliderEntry or a BodyEntry by it, so the two must be set together.
    obj->setUserPointer(&e);
    obj->setUserIndex(kKindCollider);
    obj->setFriction(kFriction);
    int flags = obj->getCollisionFlags();
    if (e.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Without a body the object meets only the body group; two statics are not paired with each
    // other.
    int group = kGroupStatic, mask = kGroupBody;
    if (e.body) {
        // A trigger riding on a body: kinematic, so it meets static triggers too.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        group = kGroupBody;
        mask = kGroupStatic | kGroupBody;
        obj->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        obj->setActivationState(ISLAND_SLEEPING);
    }
    obj->setCollisionFlags(flags);
    btTransform pose = ColliderPose(e);
    obj->setWorldTransform(pose);
    obj->setInterpolationWorldTransform(pose);
    // Noting the pose and change count now keeps SyncOwnObjects from taking the first placement
    // for a move, which would put the collider on the movers list.
    e.lastPos = e.transform->position();
    e.lastRot = e.transform->rotation();
    e.lastWorldChange = e.transform->worldChangeCount();
    world.addCollisionObject(obj.get(), group, mask);
    e.object = std::move(obj);
    // Neighbourhoods cached before this object existed do not list it, so they have to be gathered
    // again.
    ++staticEpoch;
}

// Gathers the body's colliders, builds a new compound and fits it to the existing btRigidBody, or
// creates one. The body is out of the world while its shape, mass and flags change and is added
// again at the end, so Bullet makes its broadphase entry from the finished state.
void BulletWorld::RebuildBody(BodyEntry& b) {
    DropBody(b);
    Rigidbody* rb = b.rb;
    b.solids.clear();
    b.wheels.clear();
    for (auto& c : colliders) {
        if (c->body != &b) continue;
        // Stays -1 unless the collider really enters the compound; RemoveCollider reads it to tell
        // whether the compound must be rebuilt.
        c->childIndex = -1;
        if (c->wheel) b.wheels.push_back(c.get());
        else if (!c->isTrigger && c->btShape) b.solids.push_back(c.get());
    }
    auto byOrder = [](const ColliderEntry* x, const ColliderEntry* y) { return OrderOf(x->collider) < OrderOf(y->collider); };
    // RemoveCollider swaps entries about, so the order of the colliders array means nothing.
    // Sorting keeps child numbers and the order of the wheels independent of it.
    std::sort(b.solids.begin(), b.solids.end(), byOrder);
    std::sort(b.wheels.begin(), b.wheels.end(), byOrder);

    const bool kinematic = rb->isKinematic;
    const btTransform pose = BodyPose(rb);
    const btTransform inv = pose.inverse();
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    int child = 0;
    std::vector<ColliderEntry*> kept;
    for (ColliderEntry* c : b.solids) {
        if (c->shape.kind == ColliderShape::Kind::Mesh && !kinematic) {
            if (!c->reportedMeshOnBody) {
                Debug::LogError("MeshCollider on \"" + c->collider->transform()->HierarchyPath() +
                                "\" belongs to a physics-driven Rigidbody; mesh colliders work only on "
                                "static objects or kinematic bodies, so it is ignored");
                // A body may be rebuilt many times; the flag holds the error to once per entry.
                c->reportedMeshOnBody = true;
            }
            c->childIndex = -1;
            continue;
        }
        // Children are placed relative to the centre of mass, the body's origin. childIndex must
        // equal the place in the filtered b.solids, because Bullet's child number is used to index
        // that list.
        b.compound->addChildShape(inv * ColliderPose(*c), c->btShape.get());
        c->childIndex = child++;
        kept.push_back(c);
    }
    b.solids = std::move(kept);

    btCollisionShape* shape = b.compound.get();
    int mask = kGroupStatic | kGroupBody;
    // A body needs some shape even without solids. The small sphere fills that role, and its mask
    // of 0 keeps it from pairing, since Bullet needs both sides to accept each other.
    if (b.solids.empty()) {
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
        shape = b.placeholder.get();
        mask = 0;  // wheels only: nothing to touch
    }
    // Bullet takes mass 0 as immovable, which suits a kinematic body; a driven one is held just
    // above 0 so that it still reacts to forces.
    float mass = kinematic ? 0.0f : std::max(rb->mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        // The inertia of the 5 cm sphere would let the body spin at a touch. At 1200 kg it is
        // about 1.2, while the one-metre box used here gives 1200 / 6 = 200.
        if (b.solids.empty()) btBoxShape(btVector3(0.5f, 0.5f, 0.5f)).calculateLocalInertia(mass, inertia);
        else shape->calculateLocalInertia(mass, inertia);
    }
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = kFriction;
        info.m_startWorldTransform = pose;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kKindBody);
        // Only a new body takes its velocity from the component; a rebuilt one keeps what Bullet
        // holds.
        b.body->setLinearVelocity(ToBt(rb->velocity_));
        b.body->setAngularVelocity(ToBt(rb->angularVelocity_));
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
    }
    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    b.body->setActivationState(DISABLE_DEACTIVATION);
    // SyncBodies applies drag itself, so Bullet's damping has to stay off or the body would be
    // slowed twice.
    b.body->setDamping(0, 0);
    b.body->updateInertiaTensor();
    world.addRigidBody(b.body.get(), kGroupBody, mask);
    b.inWorld = true;
    // Comes after addRigidBody, which may set the world's gravity on the body and would overwrite
    // an earlier choice.
    ApplyGravitySetting(b);
    // SyncBodies compares these copies with the component to notice an edit. Clearing `written`
    // makes it push the transform's pose again, whatever was last written back.
    b.builtMass = rb->mass;
    b.builtCom = rb->centerOfMass;
    b.builtKinematic = kinematic;
    b.written = false;
    b.dirty = false;
}

// SyncBodies calls this for each body on every run, so a change of useGravity or of the world's
// gravity takes effect without a rebuild.
void BulletWorld::ApplyGravitySetting(BodyEntry& b) {
    int flags = b.body->getFlags();
    if (b.rb->useGravity) {
        b.body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(world.getGravity());
    } else {
        b.body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
}

// Finds the nearest Rigidbody, looking on the collider's own object first and then up the parents.
// One whose handle_ is null, as RemoveBody leaves it, is passed over and the search goes on
// upwards.
BodyEntry* BulletWorld::FindOwner(const Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject()->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->handle_) return static_cast<BodyEntry*>(rb->handle_);
        }
    }
    return nullptr;
}

void BulletWorld::ChainOf(Transform* t, Transform*& root, Transform*& parent) {
    parent = t->parent();
    root = t;
    while (root->parent()) root = root->parent();
}

// Drops destroyed colliders, then uses global change counters to decide how much to check on the
// others. Changed colliders only mark their body dirty, so several edits on one body cost a single
// rebuild in SyncBodies.
void BulletWorld::SyncColliders() {
    // Destroyed colliders leave at once, not at the end of the frame.
    if (const uint32_t destroys = Object::destroyPendingCount(); destroys != seenColliderDestroys) {
        seenColliderDestroys = destroys;
        // RemoveCollider moves the last entry into slot i, so the index advances only when nothing
        // was removed; otherwise the moved entry would be skipped.
        for (size_t i = 0; i < colliders.size();) {
            Collider* c = colliders[i]->collider;
            if (c->isDestroyPending() || c->gameObject()->isDestroyPending()) RemoveCollider(c);
            else ++i;
        }
    }
    // Scales change only when some scale is set or something is reparented.
    const uint32_t scales = Transform::scaleChangeCount();
    const bool checkScales = scales != seenScaleChanges || Transform::reparentCount() != seenScaleReparents;
    seenScaleChanges = scales;
    seenScaleReparents = Transform::reparentCount();
    // Owners change only when a body comes or goes or something is reparented, so
    // the parent chains need no walk while neither happened.
    const uint32_t reparents = Transform::reparentCount();
    const bool checkChains = resolveAll || reparents != seenReparents;
    seenReparents = reparents;
    for (auto& owned : colliders) {
        ColliderEntry& e = *owned;
        Transform* root = e.chainRoot;
        Transform* parent = e.chainParent;
        if (checkChains || !e.resolved) ChainOf(e.transform, root, parent);
        if (resolveAll || !e.resolved || root != e.chainRoot || parent != e.chainParent) {
            BodyEntry* owner = FindOwner(e.collider);
            e.resolved = true;
            e.chainRoot = root;
            e.chainParent = parent;
            if (owner != e.body) {
                // Both bodies need a rebuild: the old compound must lose the child and the new one
                // must gain it.
                if (e.body) e.body->dirty = true;
                if (owner) owner->dirty = true;
                e.body = owner;
                e.childIndex = -1;
                if (!e.wheel) {
                    BuildShape(e);
                    RefreshObject(e);
                }
            }
        }
        // Wheels meet the ground by ray alone, so they have no shape to keep up to date.
        if (e.wheel) continue;
        // ShapeIs sees only the collider's own fields, so scale and trigger state are compared
        // separately, and scale only when a counter says it may have changed.
        if (!e.collider->ShapeIs(e.shape) || (checkScales && ShapeScale(e.transform) != e.builtScale) ||
            e.collider->isTrigger != e.isTrigger) {
            BuildShape(e);
            RefreshObject(e);
            if (e.body) e.body->dirty = true;
        }
    }
    resolveAll = false;
}

// Statics and triggers have an object of their own. A solid on a body lives in the compound
// instead, and an object left over from before would collide a second time.
void BulletWorld::RefreshObject(ColliderEntry& e) {
    bool own = !e.body || e.isTrigger;
    if (own) PlaceOwnObject(e);
    else DropObject(e);
}

// Hands each body its pose, velocity and gathered forces for the coming step. Rebuilding comes
// first, because the lines after it need a btRigidBody that matches the component.
void BulletWorld::SyncBodies(float dt) {
    if (const uint32_t destroys = Object::destroyPendingCount(); destroys != seenBodyDestroys) {
        seenBodyDestroys = destroys;
        for (size_t i = 0; i < bodies.size();) {
            Rigidbody* rb = bodies[i]->rb;
            if (rb->isDestroyPending() || rb->gameObject()->isDestroyPending()) RemoveBody(rb);
            else ++i;
        }
    }
    for (auto& owned : bodies) {
        BodyEntry& b = *owned;
        Rigidbody* rb = b.rb;
        if (b.dirty || rb->isKinematic != b.builtKinematic || rb->mass != b.builtMass ||
            rb->centerOfMass != b.builtCom)
            RebuildBody(b);
        ApplyGravitySetting(b);
        btRigidBody* body = b.body.get();
        Transform* t = rb->transform();
        if (rb->isKinematic) {
            // Bullet derives the kinematic velocity from this move.
            body->setWorldTransform(BodyPose(rb));
        } else if (!b.written || t->position() != b.writtenPos || t->rotation() != b.writtenRot) {
            // Reached only when the transform was changed since WriteBack or the body was rebuilt.
            // Otherwise Bullet keeps its own pose, free of the rounding of a trip through the
            // transform.
            btTransform pose = BodyPose(rb);
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
        }
        if (!rb->isKinematic) {
            if (rb->velocityWritten_) {
                body->setLinearVelocity(ToBt(rb->velocity_));
                body->setAngularVelocity(ToBt(rb->angularVelocity_));
            }
            // Drag 0.5 at dt 0.02 keeps 0.99 of the velocity per step. The floor at 0 stops a
            // large drag from reversing the motion.
            float lin = std::max(0.0f, 1.0f - rb->drag * dt);
            float ang = std::max(0.0f, 1.0f - rb->angularDrag * dt);
            body->setLinearVelocity(body->getLinearVelocity() * lin);
            body->setAngularVelocity(body->getAngularVelocity() * ang);
            body->applyCentralForce(ToBt(rb->force_));
            body->applyTorque(ToBt(rb->torque_));
            body->applyTorqueImpulse(ToBt(rb->angularImpulse_));
            if (rb->angularAcceleration_ != Vector3{}) {
                // Torque is inertia times angular acceleration, so 3 rad/s² about an axis with
                // inertia 200 asks for 600. Bullet stores the inverse tensor, which cannot be
                // inverted back when its determinant is 0, and the request is then dropped.
                btMatrix3x3 invI = body->getInvInertiaTensorWorld();
                if (invI.determinant() != 0) body->applyTorque(invI.inverse() * ToBt(rb->angularAcceleration_));
            }
        }
        // Cleared for kinematic bodies too, so a push given meanwhile is not saved up and released
        // when the body becomes driven.
        rb->velocityWritten_ = false;
        rb->force_ = rb->torque_ = rb->angularImpulse_ = rb->angularAcceleration_ = Vector3{};
    }
}

void BulletWorld::SyncOwnObjects() {
    for (auto& owned : colliders) {
        ColliderEntry& e = *owned;
        if (!e.object) continue;
        Transform* t = e.transform;
        // Most statics never move: nothing above them was touched since the last look.
        if (t->worldChangeCount() == e.lastWorldChange) continue;
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        // Stored before the pose is compared, so a change that leaves the pose as it was is looked
        // at just once.
        e.lastWorldChange = t->worldChangeCount();
        if (p == e.lastPos && q == e.lastRot) continue;
        e.lastPos = p;
        e.lastRot = q;
        // From its first move on, a solid is tested by every wheel ray until its object is
        // dropped, so further moves need not invalidate the cached neighbourhoods. Triggers stay
        // off the list because wheel rays ignore them.
        if (!e.moved && !e.body && !e.isTrigger) {
            e.moved = true;
            movers.push_back(&e);
        }
        e.object->setWorldTransform(ColliderPose(e));
        // The constructor turned off the refresh of all bounds in each step, so without this call
        // the broadphase would keep the old place.
        world.updateSingleAabb(e.object.get());
    }
}

// A child number out of range, such as -1, falls back to the body's first solid; a body without
// solids gives null.
Collider* BulletWorld::ColliderOfHit(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kKindCollider) return static_cast<const ColliderEntry*>(obj->getUserPointer())->collider;
    if (obj->getUserIndex() == kKindBody) {
        auto* b = static_cast<const BodyEntry*>(obj->getUserPointer());
        if (b->solids.empty()) return nullptr;
        if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) return b->solids[childIndex]->collider;
        return b->solids.front()->collider;
    }
    return nullptr;
}

// Casts one ray per wheel and turns the hit into spring, drive, brake and grip forces. The body's
// velocity is read once and forces are only queued on it, so every wheel sees the same state
// whatever its turn. It runs after SyncBodies and before Bullet's step, which uses up the forces.
void BulletWorld::SimulateWheels(BodyEntry& b, float dt) {
    if (b.wheels.empty()) return;
    Rigidbody* rb = b.rb;
    btRigidBody* body = b.body.get();
    int enabledWheels = static_cast<int>(b.wheels.size());
    // Sub-step settings made on one wheel hold for the whole body. The flag is cleared once they
    // are taken over; if several wheels were set, the last in order wins.
    for (ColliderEntry* w : b.wheels)
        if (w->wheel->substepsConfigured_) {
            b.substepThreshold = w->wheel->substepThreshold_;
            b.stepsBelow = w->wheel->stepsBelow_;
            b.stepsAbove = w->wheel->stepsAbove_;
            w->wheel->substepsConfigured_ = false;
        }
    const float speed = body->getLinearVelocity().length();
    // At least one step, so that h is defined: dt 0.02 in 4 steps gives h = 0.005.
    const int steps = std::max(1, speed < b.substepThreshold ? b.stepsBelow : b.stepsAbove);
    const float h = dt / steps;
    const float g = world.getGravity().length();
    const Quaternion bodyRot = rb->transform()->rotation();
    const Vector3 up = bodyRot * Vector3::up();
    const Vector3 com = FromBt(body->getCenterOfMassPosition());
    const Vector3 v = FromBt(body->getLinearVelocity());
    const Vector3 omega = FromBt(body->getAngularVelocity());
    const bool driven = !rb->isKinematic;
    const float invMass = body->getInvMass();
    const btMatrix3x3 invInertia = body->getInvInertiaTensorWorld();
    // Wheels touching the ground last step share the body between them.
    float grounded = 0;
    for (ColliderEntry* e : b.wheels) grounded += e->wheel->grounded_ ? 1.0f : 0.0f;
    grounded = std::max(grounded, 1.0f);

    for (ColliderEntry* e : b.wheels) {
        WheelCollider* wc = e->wheel;
        // Each wheel bears an equal part: 1200 kg on 4 wheels is 300 kg.
        wc->autoSprungMass_ = rb->mass / enabledWheels;
        const float sprung = wc->sprungMass();
        const float r = std::max(wc->radius, 1e-3f);
        const float travelMax = std::max(wc->suspensionDistance, 0.0f);
        const Vector3 top = wc->transform()->TransformPoint(wc->center);
        // The ray starts at the top of the suspension's travel and ends where the tyre's lowest
        // point hangs at full droop: travel 0.2 and radius 0.3 make 0.5.
        const float rayLength = travelMax + r;
        WheelRay ray(ToBt(top), ToBt(top - up * rayLength), body);
        // The wheel's move since the last step, taken before rayFrom is overwritten. RayTestRoad
        // uses it to reach ahead.
        e->rayStep = ray.m_rayFromWorld - e->rayFrom;
        e->rayFrom = ray.m_rayFromWorld;
        wheelRoads.clear();
        // Solids are tested at once and crossed road meshes only listed, so the road tests start
        // with the nearest hit so far and can refuse anything farther.
        RayTestNear(*e, body, ray, wheelRoads);
        for (const btCollisionObject* road : wheelRoads) {
            if (ray.m_closestHitFraction == 0) break;
            RayTestRoad(*e, road, ray);
        }

        // Inertia of a solid disc, half the mass times r squared: 20 kg at 0.3 m gives 0.9.
        const float inertia = std::max(0.5f * wc->mass * r * r, 1e-3f);
        const float brake = std::max(wc->brakeTorque, 0.0f);
        float spin = wc->spinVelocity_;
        // Last step's state has to be saved here, as the lines below overwrite it and the damper
        // needs the change.
        const bool wasGrounded = wc->grounded_;
        const float lastCompression = travelMax - wc->travel_;
        wc->hit_ = WheelHit{};
        wc->grounded_ = ray.hasHit();
        if (!ray.hasHit()) {
            wc->travel_ = travelMax;
            for (int s = 0; s < steps; ++s) {
                spin += h * wc->motorTorque / inertia;
                float slow = h * (brake + wc->wheelDampingRate * std::fabs(spin)) / inertia;
                // Braking can stop the wheel but not turn it round: with slow = 3 a spin of 5
                // becomes 2, -5 becomes -2, and 2 becomes 0.
                spin = std::fabs(spin) <= slow ? 0.0f : spin - std::copysign(slow, spin);
            }
        } else {
            const Vector3 point = FromBt(ray.m_hitPointWorld);
            const Vector3 normal = FromBt(ray.m_hitNormalWorld).normalized();
            const float hitDistance = ray.m_closestHitFraction * rayLength;
            // travel_ is 0 when fully compressed and travelMax when hanging. With travel 0.2,
            // radius 0.3 and a hit at 0.4, travel_ is 0.1 and the compression 0.1.
            wc->travel_ = std::clamp(hitDistance - r, 0.0f, travelMax);
            const float compression = travelMax - wc->travel_;
            const Vector3 pointVelocity = v + Vector3::Cross(omega, point - com);
            // The damper answers how fast the spring shortens. A body carried across the
            // ground by its transform (the race cars follow their lines so) climbs without
            // any velocity along the slope, so its own vertical speed would read as the
            // spring stretching: the car would sink onto its chassis up every climb and
            // ride high down every descent. While the wheel stays on the ground the rate
            // is the change of compression itself; at touch-down, the body's speed.
            const float compressionRate =
                wasGrounded ? (compression - lastCompression) / dt : -Vector3::Dot(pointVelocity, up);
            const JointSpring& sp = wc->suspensionSpring;
            // At the target compression the spring adds nothing and the wheel bears its share of
            // the weight: 300 kg at 9.81 is 2943 N. Compressed 0.02 m further, a spring of 35000
            // adds 700 N.
            float load = sprung * g + sp.spring * (compression - sp.targetPosition * travelMax) +
                         sp.damper * compressionRate;
            // The ground can push but not pull. A negative load would also make the grip limits
            // negative and turn the clamps below inside out.
            load = std::max(load, 0.0f);

            // Steering turns the heading about the body's up axis; taking out the part along the
            // normal lays it in the ground plane, so tyre forces follow a slope.
            Vector3 forward = Quaternion::AngleAxis(wc->steerAngle, up) * (bodyRot * Vector3::forward());
            forward = (forward - normal * Vector3::Dot(forward, normal)).normalized();
            const Vector3 side = Vector3::Cross(normal, forward).normalized();
            const float vLong = Vector3::Dot(pointVelocity, forward);
            const float vLat = Vector3::Dot(pointVelocity, side);

            // Drive, brake and grip through slip: the difference between the tyre's
            // surface speed and the ground's. The wheel's spin and its share of the
            // body (the sprung mass) both answer the tyre force, so each sub-step solves
            // for them together (implicitly), which keeps stiff tyres stable at any step.
            const float gripLong = std::max(wc->forwardFriction, 0.0f) * load;
            const float gripLat = std::max(wc->sidewaysFriction, 0.0f) * load;
            const float stiffness = 10.0f * load;  // newtons per unit of slip ratio
            // Mass the tyre moves at its contact in each direction, the body's turn
            // included, split over the wheels that push at the same time.
            auto shareAlong = [&](Vector3 dir) {
                // With invMass 1/1200, no turning effect and 4 grounded wheels this gives 1 / (4 /
                // 1200) = 300 kg. A kinematic body has no inverse mass or inertia, so it falls
                // back to the sprung mass.
                Vector3 arm = Vector3::Cross(point - com, dir);
                Vector3 turned = FromBt(invInertia * ToBt(arm));
                float inv = invMass + Vector3::Dot(arm, turned);
                return inv > 0 ? 1.0f / (inv * grounded) : sprung;
            };
            const float shareLong = std::max(shareAlong(forward), 1e-3f);
            const float shareLat = std::max(shareAlong(side), 1e-3f);
            float along = vLong, across = vLat;
            float forceLong = 0, forceLat = 0;
            for (int s = 0; s < steps; ++s) {
                // Turns force per slip ratio into force per metre per second of slip. The floor of
                // 0.5 m/s keeps k finite at a standstill: load 3000 gives 1500 at 20 m/s and 60000
                // at rest.
                const float k = stiffness / std::max(std::fabs(along), 0.5f);
                const float slip = spin * r - along;
                // The force k * slipNext slows the wheel's surface by r * r / inertia and speeds
                // up the body by 1 / shareLong, both of which reduce slip. Solving for the slip at
                // the end of the sub-step gives this quotient. The divisor grows with k, so a
                // stiff tyre brings slip towards zero without overshooting.
                const float slipNext = (slip + h * wc->motorTorque * r / inertia) /
                                       (1 + h * k * (r * r / inertia + 1 / shareLong));
                // Past the grip limit the force stays level, and the rest of the motor torque goes
                // into wheelspin.
                float f = std::clamp(k * slipNext, -gripLong, gripLong);
                float next = spin + h / inertia * (wc->motorTorque - f * r);
                float slow = h * (brake + wc->wheelDampingRate * std::fabs(next)) / inertia;
                next = std::fabs(next) <= slow ? 0.0f : next - std::copysign(slow, next);
                spin = next;
                // Solved in the same way with zero sideways speed as the goal. Inside this loop g
                // is the sideways force, not gravity.
                float g = -k * across / (1 + h * k / shareLat);
                g = std::clamp(g, -gripLat, gripLat);
                along += h * f / shareLong;
                across += h * g / shareLat;
                forceLong += f;
                forceLat += g;
            }
            // The mean over the sub-steps, applied for the whole dt, gives the same impulse as the
            // separate forces for h each.
            forceLong /= steps;
            forceLat /= steps;
            const float limit = std::max(gripLong, gripLat);
            const float total = std::sqrt(forceLong * forceLong + forceLat * forceLat);
            // Drive and cornering share one grip limit, and scaling both keeps the direction. With
            // a limit of 3000 and 3000 each way the total is 4243, so each comes down to about
            // 2121.
            if (total > limit && total > 0) {
                forceLong *= limit / total;
                forceLat *= limit / total;
            }
            // A body moved by its transform takes no tyre force, so its wheels simply roll with
            // the ground: 6 m/s at radius 0.3 is 20 rad/s.
            if (!driven) spin = vLong / r;

            wc->hit_.point = point;
            wc->hit_.normal = normal;
            wc->hit_.forwardDir = forward;
            wc->hit_.sidewaysDir = side;
            wc->hit_.force = load;
            // forwardSlip is a ratio with the same speed floor as above, while sidewaysSlip is a
            // plain speed in metres per second.
            wc->hit_.forwardSlip = (spin * r - vLong) / std::max(std::fabs(vLong), 0.5f);
            wc->hit_.sidewaysSlip = vLat;
            wc->hit_.collider = ColliderOfHit(ray.m_collisionObject, ray.child);
            if (driven) {
                Vector3 force = up * load + forward * forceLong + side * forceLat;
                // Raising the point of attack along the body's up axis changes the lever arm to
                // the centre of mass, and with it how far the tyre forces roll and pitch the body.
                // applyForce expects the point relative to that centre.
                Vector3 at = point + up * wc->forceAppPointDistance;
                body->applyForce(ToBt(force), ToBt(at - com));
            }
        }
        wc->spinVelocity_ = spin;
        // fmod is exact and leaves an angle under a turn as it is: only a whole turn or
        // more pays for the call.
        const float angle = wc->spinAngle_ + spin * dt * Mathf::Rad2Deg;
        wc->spinAngle_ = angle > -360.0f && angle < 360.0f ? angle : std::fmod(angle, 360.0f);
    }
}

void BulletWorld::WriteBack() {
    for (auto& owned : bodies) {
        BodyEntry& b = *owned;
        Rigidbody* rb = b.rb;
        btRigidBody* body = b.body.get();
        rb->velocity_ = FromBt(body->getLinearVelocity());
        rb->angularVelocity_ = FromBt(body->getAngularVelocity());
        // A kinematic body follows its transform, so only the velocity Bullet derived is reported
        // and the pose is left alone.
        if (rb->isKinematic) continue;
        Transform* t = rb->transform();
        const btTransform& pose = body->getWorldTransform();
        Quaternion q = FromBt(pose.getRotation()).normalized();
        // Undoes the offset of BodyPose: a centre of mass at (0, -0.5, 0), unrotated at scale 1,
        // with Bullet's origin at y = 1 puts the transform at y = 1.5.
        Vector3 offset = q * Vector3::Scale(rb->centerOfMass, t->lossyScale());
        t->SetPositionAndRotation(FromBt(pose.getOrigin()) - offset, q);
        // Read back from the transform rather than kept from the sums above, because SyncBodies
        // compares exactly and a rounding difference would look like a move made from outside.
        b.writtenPos = t->position();
        b.writtenRot = t->rotation();
        b.written = true;
    }
}

// The same lookup as ColliderOfHit, but for the entry. Callers must expect null from a body
// without solids.
ColliderEntry* BulletWorld::EntryOf(const btCollisionObject* obj, int childIndex) {
    if (obj->getUserIndex() == kKindCollider) return static_cast<ColliderEntry*>(obj->getUserPointer());
    if (obj->getUserIndex() == kKindBody) {
        auto* b = static_cast<BodyEntry*>(obj->getUserPointer());
        if (b->solids.empty()) return nullptr;
        if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) return b->solids[childIndex];
        return b->solids.front();
    }
    return nullptr;
}

// Measures two colliders at their present poses instead of trusting a manifold from an earlier
// step. The result is negative for overlap, and 1e30 when no contact point between the two was
// found.
float BulletWorld::FreshDistance(ColliderEntry* a, ColliderEntry* b) {
    auto objectOf = [](ColliderEntry* e) -> btCollisionObject* {
        if (e->object) return e->object.get();
        return e->body ? e->body->body.get() : nullptr;
    };
    btCollisionObject* oa = objectOf(a);
    btCollisionObject* ob = objectOf(b);
    if (!oa || !ob) return 1e30f;
    // The short cut wants the body first and the single box second, so both orders are tried
    // before the general probe.
    if (float d; FreshBoxDistance(oa, ob, a, b, d) || FreshBoxDistance(ob, oa, a, b, d)) return d;
    struct Probe : btCollisionWorld::ContactResultCallback {
        ColliderEntry* a;
        ColliderEntry* b;
        float deepest = 1e30f;
        Probe(ColliderEntry* a_, ColliderEntry* b_) : a(a_), b(b_) {}
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            ColliderEntry* e0 = EntryOf(w0->getCollisionObject(), index0);
            ColliderEntry* e1 = EntryOf(w1->getCollisionObject(), index1);
            // A solid on a body is reached through the whole compound, so points of its sibling
            // colliders arrive too and have to be left out. Bullet may report the pair either way
            // round.
            if ((e0 == a && e1 == b) || (e0 == b && e1 == a))
                deepest = std::min(deepest, static_cast<float>(cp.getDistance()));
            return 0;
        }
    } probe(a, b);
    world.contactPairTest(oa, ob, probe);
    return probe.deepest;
}

// The result says whether this case was handled, not whether the boxes touch: true with distance
// 1e30 means no contact, while false sends the caller to the general probe.
bool BulletWorld::FreshBoxDistance(const btCollisionObject* body, const btCollisionObject* box, const ColliderEntry* a,
                                   const ColliderEntry* b, float& distance) {
    if (body->getUserIndex() != kKindBody || box->getUserIndex() != kKindCollider) return false;
    const btCollisionShape* shape = body->getCollisionShape();
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE || box->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE)
        return false;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (compound->getNumChildShapes() != 1 || compound->getChildShape(0)->getShapeType() != BOX_SHAPE_PROXYTYPE)
        return false;
    // The probe keeps only points between a and b: the body's one solid and the box.
    const ColliderEntry* child = EntryOf(body, 0);
    const auto* other = static_cast<const ColliderEntry*>(box->getUserPointer());
    distance = 1e30f;
    if (!((child == a && other == b) || (child == b && other == a))) return true;
    // What contactPairTest runs for this pair: the compound algorithm places its child
    // (orgTrans * childTrans), drops it when the bounds are apart, else hands child and
    // box, in that order, to the box-box detector; every point's depth reaches the probe.
    const btTransform childPose = body->getWorldTransform() * compound->getChildTransform(0);
    const auto* childBox = static_cast<const btBoxShape*>(compound->getChildShape(0));
    const auto* otherBox = static_cast<const btBoxShape*>(box->getCollisionShape());
    btVector3 min0, max0, min1, max1;
    childBox->getAabb(childPose, min0, max0);
    otherBox->getAabb(box->getWorldTransform(), min1, max1);
    if (!TestAabbAgainstAabb2(min0, max0, min1, max1)) return true;
    struct Deepest : btDiscreteCollisionDetectorInterface::Result {
        float deepest = 1e30f;
        void setShapeIdentifiersA(int, int) override {}
        void setShapeIdentifiersB(int, int) override {}
        void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
            deepest = std::min(deepest, static_cast<float>(depth));
        }
    } result;
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    input.m_transformA = childPose;
    input.m_transformB = box->getWorldTransform();
    btBoxBoxDetector(childBox, otherBox).getClosestPoints(input, result, nullptr);
    distance = result.deepest;
    return true;
}

// Reduces Bullet's manifolds to one candidate per collider pair, with the lower OrderOf as a.
// candidateKeys runs parallel to out, so a key's index is also its candidate's.
void BulletWorld::GatherCandidates(std::vector<Candidate>& out) {
    // Last step's point lists lend their storage to this step's pairs: a steady step
    // allocates nothing.
    for (Candidate& c : out) {
        c.points.clear();
        sparePoints.push_back(std::move(c.points));
    }
    out.clear();
    candidateKeys.clear();
    size_t last = 0;  // the points of one manifold mostly belong to one pair
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            ColliderEntry* e0 = EntryOf(m->getBody0(), p.m_index0);
            ColliderEntry* e1 = EntryOf(m->getBody1(), p.m_index1);
            if (!e0 || !e1 || e0 == e1) continue;
            if (e0->body && e0->body == e1->body) continue;  // parts of one body
            bool trigger = e0->isTrigger || e1->isTrigger;
            // Without a trigger, at least one side must be Dynamic for the pair to count; a
            // trigger pair is kept in either case.
            if (!trigger && !Dynamic(e0) && !Dynamic(e1)) continue;
            bool swap = OrderOf(e1->collider) < OrderOf(e0->collider);
            ColliderEntry* a = swap ? e1 : e0;
            ColliderEntry* b = swap ? e0 : e1;
            const PairKey key{OrderOf(a->collider), OrderOf(b->collider)};
            // Tries the pair of the previous point before searching. A key that is not found
            // yields the list's size, which the next test takes as the sign to append.
            if (last >= candidateKeys.size() || !(candidateKeys[last] == key))
                last = static_cast<size_t>(std::find(candidateKeys.begin(), candidateKeys.end(), key) - candidateKeys.begin());
            if (last == candidateKeys.size()) {
                candidateKeys.push_back(key);
                Candidate& fresh = out.emplace_back();
                fresh.a = a;
                fresh.b = b;
                if (!sparePoints.empty()) {
                    fresh.points = std::move(sparePoints.back());
                    sparePoints.pop_back();
                }
            }
            Candidate& c = out[last];
            c.minDistance = std::min(c.minDistance, static_cast<float>(p.getDistance()));
            // Only the first four points are stored, while the minimum above takes in every point.
            if (c.points.size() < 4) {
                // normalWorldOnB points from body1 towards body0.
                Vector3 normal = FromBt(p.m_normalWorldOnB);
                // Turned after a swap, so that the normal points from b towards a in every
                // candidate.
                if (swap) normal = -normal;
                Vector3 at = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
                c.points.push_back({at, normal, static_cast<float>(p.getDistance()), a->collider, b->collider});
            }
        }
    }
}

void BulletWorld::RemoveCollider(Collider* c) {
    auto* e = static_cast<ColliderEntry*>(c->handle_);
    if (!e) return;
    DropObject(*e);
    BodyEntry* owner = e->body;
    // Has to be worked out before the owner is cleared and before pop_back below frees the entry
    // together with its shape.
    bool inCompound = owner && e->childIndex >= 0 && !e->isTrigger;
    e->body = nullptr;
    contacts.Forget(c);
    size_t i = e->index;
    c->handle_ = nullptr;
    // Swap and pop keeps removal cheap; the entry moved into slot i must learn its new index. For
    // the last entry this is a swap with itself.
    std::swap(colliders[i], colliders.back());
    colliders[i]->index = i;
    colliders.pop_back();
    // The body's compound still points at the shape just freed: rebuild it now, as a
    // query may come before the next step.
    if (inCompound) RebuildBody(*owner);
}

// The body's colliders hold plain pointers to its entry, so they are detached before it is freed.
// resolveAll makes the next SyncColliders look up every collider's owner again.
void BulletWorld::RemoveBody(Rigidbody* rb) {
    auto* b = static_cast<BodyEntry*>(rb->handle_);
    if (!b) return;
    DropBody(*b);
    for (auto& c : colliders) {
        if (c->body != b) continue;
        c->body = nullptr;
        c->resolved = false;
        DropObject(*c);
        contacts.Forget(c->collider);
    }
    resolveAll = true;
    size_t i = b->index;
    rb->handle_ = nullptr;
    std::swap(bodies[i], bodies.back());
    bodies[i]->index = i;
    bodies.pop_back();
}

// Tests the ray against copies of the triangles near the wheel, refreshed only when the ray leaves
// the piece's box. The copies are in the mesh's own frame, so a piece remains valid when the road
// object itself moves.
void BulletWorld::RayTestRoad(ColliderEntry& wheel, const btCollisionObject* road,
                              btCollisionWorld::ClosestRayResultCallback& ray) {
    const auto* mesh = static_cast<const ColliderEntry*>(road->getUserPointer());
    const auto* shape = static_cast<const btBvhTriangleMeshShape*>(road->getCollisionShape());
    const btTransform& pose = road->getWorldTransform();
    const btTransform toLocal = pose.inverse();
    // The pose has no scale, so a fraction along the local ray is the same fraction along the
    // world ray.
    const btVector3 from = toLocal * ray.m_rayFromWorld, to = toLocal * ray.m_rayToWorld;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);

    RoadPiece* piece = nullptr;
    for (RoadPiece& p : wheel.roadPieces)
        if (p.mesh == mesh && p.build == mesh->shapeBuild) piece = &p;
    const auto inside = [&](const RoadPiece& p) {
        return p.lo.x() <= lo.x() && p.lo.y() <= lo.y() && p.lo.z() <= lo.z() && hi.x() <= p.hi.x() &&
               hi.y() <= p.hi.y() && hi.z() <= p.hi.z();
    };
    if (!piece || !inside(*piece)) {
        if (!piece) {
            // The piece's address is taken only after the erase and the append, since either may
            // move the vector's elements.
            if (wheel.roadPieces.size() >= kRoadPiecesPerWheel) wheel.roadPieces.erase(wheel.roadPieces.begin());
            piece = &wheel.roadPieces.emplace_back();
            piece->mesh = mesh;
            piece->build = mesh->shapeBuild;
        }
        const btVector3 margin(kRoadPieceMargin, kRoadPieceMargin, kRoadPieceMargin);
        piece->lo = lo - margin;
        piece->hi = hi + margin;
        // Reach further the way the wheel travels, so that a fast car keeps its piece
        // for more steps (a fresh piece walks the mesh's whole tree).
        const btVector3 ahead = toLocal.getBasis() * wheel.rayStep * kRoadPieceStepsAhead;
        // A step of 0.4 m reaches 3.2 m ahead. A step of 1 m or more hits the 8 m limit and adds
        // no reach at all, so a teleport does not collect half the road.
        if (ahead.length2() < kRoadPieceMaxAhead * kRoadPieceMaxAhead) {
            piece->lo.setMin(piece->lo + ahead);
            piece->hi.setMax(piece->hi + ahead);
        }
        piece->indices.clear();
        piece->triangles.clear();
        TriangleCollector collect;
        collect.out = &piece->indices;
        // The box query walks the tree in the same order as its ray walk, so triangles at
        // equal distance are met in the same order as before.
        const btOptimizedBvh* bvh = const_cast<btBvhTriangleMeshShape*>(shape)->getOptimizedBvh();
        if (bvh && shape->getLocalScaling() == btVector3(1, 1, 1)) bvh->reportAabbOverlappingNodex(&collect, piece->lo, piece->hi);
        if (!bvh || collect.otherParts || shape->getLocalScaling() != btVector3(1, 1, 1)) {
            // Not a shape the piece can stand for: the world's own test of this object.
            piece->build = 0;
            // Build 0 matches no real shape, so this piece is not found again and the next step
            // comes back to this test.
            btTransform fromT(btMatrix3x3::getIdentity(), ray.m_rayFromWorld), toT(btMatrix3x3::getIdentity(), ray.m_rayToWorld);
            btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(road), road->getCollisionShape(), pose, ray);
            return;
        }
        // Corners as the mesh's tree hands them to a ray (its vertices, unscaled).
        const std::vector<btScalar>& v = mesh->meshVertices;
        const std::vector<int>& idx = mesh->meshIndices;
        piece->triangles.reserve(piece->indices.size());
        for (int t : piece->indices) {
            RoadPiece::Triangle& tri = piece->triangles.emplace_back();
            tri.index = t;
            for (size_t j = 0; j < 3; ++j) {
                // Triangle 5, corner 1 reads index 16; that vertex number times 3 is where its x
                // stands in the flat array.
                const size_t k = static_cast<size_t>(idx[static_cast<size_t>(t) * 3 + j]) * 3;
                tri.corners[j] = btVector3(v[k], v[k + 1], v[k + 2]);
            }
            const btVector3 v10 = tri.corners[1] - tri.corners[0];
            const btVector3 v20 = tri.corners[2] - tri.corners[0];
            // Left at its full length: the edge tolerance is scaled by the length squared, and
            // RayMeetsTriangle divides the length out again.
            tri.normal = v10.cross(v20);
            tri.planeOffset = tri.corners[0].dot(tri.normal);
            tri.edgeTolerance = tri.normal.length2();
            tri.edgeTolerance *= btScalar(-0.0001);
            tri.lo = tri.hi = tri.corners[0];
            for (int j = 1; j < 3; ++j) {
                tri.lo.setMin(tri.corners[j]);
                tri.hi.setMax(tri.corners[j]);
            }
            // A hit may sit a hair outside its triangle (the edge tolerance of the test).
            const btVector3 slack(1e-3f, 1e-3f, 1e-3f);
            tri.lo -= slack;
            tri.hi += slack;
        }
    }
    btScalar fraction = ray.m_closestHitFraction;
    btVector3 normal;
    const btMatrix3x3& basis = pose.getBasis();
    for (const RoadPiece::Triangle& tri : piece->triangles) {
        // Compared with the ray's own bounds, not the piece's. A wheel's ray is close to upright,
        // so x and z rule out most road triangles before y is looked at.
        if (tri.hi.x() < lo.x() || tri.lo.x() > hi.x() || tri.hi.z() < lo.z() || tri.lo.z() > hi.z() ||
            tri.hi.y() < lo.y() || tri.lo.y() > hi.y())
            continue;
        if (!RayMeetsTriangle(tri, from, to, ray.m_flags, fraction, normal)) continue;
        // Reported as the world's own ray test reports a mesh hit: normal in world space,
        // triangle index as shape info.
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = 0;
        info.m_triangleIndex = tri.index;
        btCollisionWorld::LocalRayResult hit(road, &info, basis * normal, fraction);
        // The callback returns the new closest fraction, so each later triangle has to be nearer
        // still.
        fraction = ray.addSingleResult(hit, true);
    }
}

// Tests bodies, moved solids and the cached static solids at once, but only lists the road meshes
// the ray crosses, for RayTestRoad to handle afterwards.
void BulletWorld::RayTestNear(ColliderEntry& wheel, const btCollisionObject* self,
                              btCollisionWorld::ClosestRayResultCallback& ray, std::vector<const btCollisionObject*>& roads) {
    const btVector3 from = ray.m_rayFromWorld, to = ray.m_rayToWorld;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    WheelNeighbourhood& near = wheel.near;
    const bool inside = near.lo.x() <= lo.x() && near.lo.y() <= lo.y() && near.lo.z() <= lo.z() &&
                        hi.x() <= near.hi.x() && hi.y() <= near.hi.y() && hi.z() <= near.hi.z();
    // Gathered again when a static object came or went, or when the ray left the box. At 0.4 m a
    // step the 4 m margin lasts about ten steps.
    if (near.epoch != staticEpoch || !inside) {
        const btVector3 margin(kNeighbourhoodMargin, kNeighbourhoodMargin, kNeighbourhoodMargin);
        near.lo = lo - margin;
        near.hi = hi + margin;
        near.solids.clear();
        near.roads.clear();
        NeighbourCollector collect;
        collect.near = &near;
        broadphase.aabbTest(near.lo, near.hi, collect);
        std::sort(near.solids.begin(), near.solids.end(), ByCreation);
        std::sort(near.roads.begin(), near.roads.end(), ByCreation);
        near.epoch = staticEpoch;
    }

    // The broadphase's own test of a leaf against the ray (see btSingleRayCallback).
    btVector3 dir = to - from;
    dir.normalize();
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        // A zero component would divide by zero, so a huge number stands for its inverse.
        inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        signs[i] = inverse[i] < 0;
    }
    const btScalar length = dir.dot(to - from);
    const auto crosses = [&](const btCollisionObject* obj) {
        // This cast holds only while the world uses Bullet's dynamic tree broadphase, whose
        // proxies carry the leaf read below.
        const auto* proxy = static_cast<const btDbvtProxy*>(obj->getBroadphaseHandle());
        if (!proxy || !proxy->leaf) return false;
        const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
        // Bounds apart from the ray's own cannot be crossed: the cheap test first.
        if (bounds[1].x() < lo.x() || bounds[0].x() > hi.x() || bounds[1].y() < lo.y() || bounds[0].y() > hi.y() ||
            bounds[1].z() < lo.z() || bounds[0].z() > hi.z())
            return false;
        btScalar tmin = 1;
        return btRayAabb2(from, inverse, signs, bounds, tmin, 0, length);
    };
    const btTransform fromT(btMatrix3x3::getIdentity(), from), toT(btMatrix3x3::getIdentity(), to);
    const auto test = [&](const btCollisionObject* obj) {
        // A hit at fraction 0 cannot be beaten, so the remaining objects are skipped.
        if (ray.m_closestHitFraction == 0 || !crosses(obj) || !RayMayHit(obj, self)) return;
        btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(obj), obj->getCollisionShape(),
                                        obj->getWorldTransform(), ray);
    };
    for (const auto& b : bodies)
        if (b->inWorld) test(b->body.get());
    for (ColliderEntry* m : movers) {
        const btCollisionObject* obj = m->object.get();
        if (!obj) continue;
        // Roads need no RayMayHit: the movers and the cached roads are filled only with solids
        // that are neither triggers nor part of a body.
        if (!IsRoad(obj)) test(obj);
        else if (crosses(obj)) roads.push_back(obj);
    }
    for (const btCollisionObject* obj : near.solids) test(obj);
    for (const btCollisionObject* obj : near.roads)
        if (crosses(obj)) roads.push_back(obj);
}
