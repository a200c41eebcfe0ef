#include "platform/physics/MeshCollider.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = sharedMesh;
    if (!s.mesh)
        if (MeshFilter* f = GetComponent<MeshFilter>()) s.mesh = f->sharedMesh();
    s.meshVersion = s.mesh ? s.mesh->version() : 0;
    return s;
}

REGISTER_COMPONENT(MeshCollider, "MeshCollider") { r.Inherit<Collider>().Field("sharedMesh", &MeshCollider::sharedMesh); }
