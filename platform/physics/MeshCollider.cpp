#include "platform/physics/MeshCollider.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = sharedMesh;
    if (!s.mesh) {
        // Components keep their order, so the first filter stays first while it lives.
        MeshFilter* f = filter_.get();
        if (!f) filter_ = f = GetComponent<MeshFilter>();
        if (f) s.mesh = f->sharedMesh();
    }
    s.meshVersion = s.mesh ? s.mesh->version() : 0;
    return s;
}

REGISTER_COMPONENT(MeshCollider, "MeshCollider") { r.Inherit<Collider>().Field("sharedMesh", &MeshCollider::sharedMesh); }
