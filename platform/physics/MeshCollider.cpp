/*
 * Gives the world the mesh to build from, either the one set on the collider or the one its
 * MeshFilter shows, together with that mesh's version.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

const Mesh* MeshCollider::ShownMesh() const {
    if (sharedMesh) return sharedMesh;
    // Components keep their order, so the first filter stays first while it lives.
    MeshFilter* f = filter_.get();
    // Looks the filter up again whenever the Ref gives null, so a filter added later is still
    // found.
    if (!f) filter_ = f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh() : nullptr;
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = ShownMesh();
    s.meshVersion = s.mesh ? s.mesh->version() : 0;
    return s;
}

bool MeshCollider::ShapeIs(const ColliderShape& b) const {
    if (b.kind != ColliderShape::Kind::Mesh) return false;
    const Mesh* mesh = ShownMesh();
    // Version 0 stands for no mesh, as in Shape(), so a collider without one still matches.
    return b.mesh == mesh && b.meshVersion == (mesh ? mesh->version() : 0);
}

REGISTER_COMPONENT(MeshCollider, "MeshCollider") { r.Inherit<Collider>().Field("sharedMesh", &MeshCollider::sharedMesh); }
