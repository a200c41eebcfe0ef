#pragma once
// What the Bullet back-end keeps per collider and per body, the pair keys of contacts and
// the small conversions between our maths and Bullet's. Internal to platform/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

class WheelCollider;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform Pose(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

// Static colliders only meet bodies; bodies meet everything. Two static colliders never
// pair, which keeps moving obstacle parts and track triggers cheap.
constexpr int kGroupStatic = 1;
constexpr int kGroupBody = 2;
constexpr float kFriction = 0.6f;
// A pair begins touching at zero distance and stays touching until the points drift
// this far apart, so resting contacts do not flicker into repeated enters.
constexpr float kKeepTouching = 0.02f;

enum ObjectKind { kKindBody = 1, kKindCollider = 2 };

inline bool DestroyedInHierarchy(const Component* c) {
    if (c->isDestroyPending()) return true;
    for (Transform* t = c->transform(); t; t = t->parent())
        if (t->gameObject()->isDestroyPending()) return true;
    return false;
}

inline uint64_t OrderOf(const Collider* c) { return c->creationOrder(); }

struct BodyEntry;

// A wheel's nearby triangles of one static road mesh, in the order the mesh's tree
// visits them, so its ray tests a handful instead of walking the whole tree each step.
struct RoadPiece {
    struct Triangle {
        btVector3 corners[3];
        // The ray test's own terms of the triangle, formed once: its unnormalised normal
        // (edge 1 × edge 2), the plane's offset along it, and the edge tolerance.
        btVector3 normal;
        btScalar planeOffset = 0;
        btScalar edgeTolerance = 0;
        btVector3 lo, hi;  // bounds, to pass over the triangles a ray cannot reach
        int index = 0;
    };
    const void* mesh = nullptr;  // the mesh's ColliderEntry
    uint64_t build = 0;          // and the shape build the triangles were taken from
    btVector3 lo, hi;            // the mesh-local box they cover
    std::vector<int> indices;    // scratch of the tree query
    std::vector<Triangle> triangles;
};

// The still static objects a wheel's ray may meet: those whose bounds touched a box around
// its recent rays. Its rays test these few (and whatever moves) instead of walking the
// broadphase; gathered again when a ray leaves the box or a static object comes or goes.
struct WheelNeighbourhood {
    btVector3 lo, hi;
    uint64_t epoch = 0;                            // BulletWorld::staticEpoch when gathered; 0: never
    std::vector<const btCollisionObject*> solids;  // in creation order
    std::vector<const btCollisionObject*> roads;   // static road meshes, in creation order
};

struct ColliderEntry {
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's, fixed for its life
    WheelCollider* wheel = nullptr;
    size_t index = 0;  // in BulletWorld::colliders
    BodyEntry* body = nullptr;
    bool resolved = false;
    Transform* chainRoot = nullptr;  // where the parent chain ended when the owner was resolved
    Transform* chainParent = nullptr;

    // Built shape and what it was built from.
    ColliderShape shape;
    Vector3 builtScale{1, 1, 1};
    bool isTrigger = false;
    std::unique_ptr<btCollisionShape> btShape;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    uint64_t shapeBuild = 0;  // unique per built shape, so caches of it can tell a rebuild
    bool reportedMeshOnBody = false;
    std::vector<RoadPiece> roadPieces;  // wheels: the road meshes met lately
    WheelNeighbourhood near;            // wheels
    btVector3 rayFrom{0, 0, 0};         // wheels: the last ray's start (world)
    btVector3 rayStep{0, 0, 0};         // and how far it moved since the one before

    // Own collision object: static colliders and triggers. Solid colliders of a body are
    // children of its compound instead.
    std::unique_ptr<btCollisionObject> object;
    int childIndex = -1;
    Vector3 lastPos;
    Quaternion lastRot;
    uint32_t lastWorldChange = 0;  // the transform's world change count at lastPos / lastRot
    bool moved = false;            // a static solid that has moved: in BulletWorld::movers
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // shape of a body without solid colliders
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> solids;  // compound child order
    std::vector<ColliderEntry*> wheels;
    bool dirty = true;
    bool inWorld = false;
    float builtMass = -1;
    Vector3 builtCom;
    bool builtKinematic = false;
    Vector3 writtenPos;
    Quaternion writtenRot;
    bool written = false;
    float substepThreshold = 5.0f;
    int stepsBelow = 3, stepsAbove = 1;
};

struct PairKey {
    uint64_t a, b;  // creation orders, a < b
    bool operator==(const PairKey&) const = default;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};

struct Candidate {
    ColliderEntry* a = nullptr;  // lower creation order
    ColliderEntry* b = nullptr;
    float minDistance = 1e30f;
    std::vector<ContactPoint> points;  // as seen from a: normal from b towards a
};
