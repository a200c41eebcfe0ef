#include "platform/render/MeshFilter.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Mathf.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshPrimitives.h"

REGISTER_COMPONENT(MeshFilter, "MeshFilter") {
    r.Field("mesh", &MeshFilter::mesh)
        .Field("primitive", &MeshFilter::primitive)
        .Field("size", &MeshFilter::size)
        .Field("segments", &MeshFilter::segments);
}

namespace {

// Primitives are immutable and shared process-wide, keyed by their parameters; null for
// an unknown shape.
Mesh* SharedPrimitive(const std::string& kind, Vector3 size, int segments) {
    static auto* primitives = new std::map<std::string, std::unique_ptr<Mesh>>();
    char key[160];
    std::snprintf(key, sizeof key, "%s/%g,%g,%g/%d", kind.c_str(), size.x, size.y, size.z, segments);
    auto& slot = (*primitives)[key];
    if (!slot) {
        auto built = std::make_unique<Mesh>();
        if (!MeshPrimitives::ByName(kind, size, segments, *built)) {
            primitives->erase(key);
            return nullptr;
        }
        slot = std::move(built);
    }
    return slot.get();
}

}  // namespace

Mesh* MeshFilter::sharedMesh() const {
    if (mesh || primitive.empty()) return mesh;
    Mesh* shared = SharedPrimitive(primitive, size, segments);
    if (!shared) {
        Debug::LogError("MeshFilter on \"" + transform()->HierarchyPath() + "\": unknown primitive \"" + primitive + "\"");
        const_cast<MeshFilter*>(this)->primitive.clear();
        return nullptr;
    }
    const_cast<MeshFilter*>(this)->mesh = shared;
    return mesh;
}

const Mesh* MeshFilter::farMesh() const {
    const Mesh* full = sharedMesh();
    if (full == farOf_) return farMesh_;
    farOf_ = full;
    farMesh_ = nullptr;
    farPixels_ = 0;
    const int round = MeshPrimitives::RoundSegments(primitive, segments);
    // Only the primitive this filter resolved, not a mesh set in its place.
    if (!full || round < 12 || full != SharedPrimitive(primitive, size, segments)) return nullptr;
    const int fewer = round / 2;
    farMesh_ = SharedPrimitive(primitive, size, fewer);
    // A circle of radius r drawn with n segments strays r (1 - cos(pi / n)) inside it.
    farPixels_ = 1.0f / (1.0f - std::cos(Mathf::PI / static_cast<float>(fewer)));
    return farMesh_;
}
