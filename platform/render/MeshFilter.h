#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

class Mesh;

// The mesh an object shows: a mesh asset ("mesh": "Models/car_shell_3") or a primitive
// ("primitive": "box" | "cylinder" | "wedge" | "sphere" | "plane" | "ring", scaled by
// "size", with "segments" for round ones). Identical primitives share one mesh, which
// lets the renderer draw them in one batch.
class MeshFilter final : public Component {
public:
    Mesh* mesh = nullptr;
    std::string primitive;
    Vector3 size{1, 1, 1};
    int segments = 0;  // 0: the primitive's default

    // The mesh drawn: `mesh`, else the primitive, else null. A primitive is resolved into
    // `mesh` on first use; later changes to its parameters need `mesh` reset to null.
    Mesh* sharedMesh() const;
    void SetSharedMesh(Mesh* m) { mesh = m; }

    // The primitive again with half its segments, for where it is small on screen: round
    // shapes far away cost the same triangles as near ones otherwise. Null for a mesh asset
    // and for shapes without segments.
    const Mesh* farMesh() const;
    // The largest on-screen radius (pixels, of the bounding sphere) at which the far mesh's
    // outline stays within a pixel of the round shape.
    float farPixels() const { return farPixels_; }

private:
    mutable const Mesh* farMesh_ = nullptr;
    mutable const Mesh* farOf_ = nullptr;  // the shared mesh farMesh_ was made for
    mutable float farPixels_ = 0;
};
