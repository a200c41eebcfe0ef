#pragma once
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

class MeshFilter;

// A triangle mesh (roads, ramps). Only static colliders and kinematic bodies may use
// one; on a physics-driven body it is reported once and ignored. With no mesh set, the
// collider uses the mesh its object's MeshFilter shows.
class MeshCollider final : public Collider {
public:
    Mesh* sharedMesh = nullptr;  // an asset or a MeshFilter's mesh: never owned here
    ColliderShape Shape() const override;
    bool ShapeIs(const ColliderShape& built) const override;

private:
    const Mesh* ShownMesh() const;
    // The object's first MeshFilter once found: the world asks for the shape every step.
    mutable Ref<MeshFilter> filter_;
};
