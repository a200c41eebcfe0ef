#include "platform/render/MeshFilter.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshPrimitives.h"

REGISTER_COMPONENT(MeshFilter, "MeshFilter") {
    r.Field("mesh", &MeshFilter::mesh)
        .Field("primitive", &MeshFilter::primitive)
        .Field("size", &MeshFilter::size)
        .Field("segments", &MeshFilter::segments);
}

Mesh* MeshFilter::sharedMesh() const {
    if (mesh || primitive.empty()) return mesh;
    // Primitives are immutable and shared process-wide, keyed by their parameters.
    static auto* primitives = new std::map<std::string, std::unique_ptr<Mesh>>();
    char key[160];
    std::snprintf(key, sizeof key, "%s/%g,%g,%g/%d", primitive.c_str(), size.x, size.y, size.z, segments);
    auto& slot = (*primitives)[key];
    if (!slot) {
        auto built = std::make_unique<Mesh>();
        if (!MeshPrimitives::ByName(primitive, size, segments, *built)) {
            primitives->erase(key);
            Debug::LogError("MeshFilter on \"" + transform()->HierarchyPath() + "\": unknown primitive \"" + primitive +
                            "\"");
            const_cast<MeshFilter*>(this)->primitive.clear();
            return nullptr;
        }
        slot = std::move(built);
    }
    const_cast<MeshFilter*>(this)->mesh = slot.get();
    return mesh;
}
