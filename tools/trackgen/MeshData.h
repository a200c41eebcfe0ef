#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

// A mesh being generated: positions, per-vertex colours and triangles. Written in the
// engine's ".mesh" format without normals (the engine derives them on upload).
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<uint32_t> triangles;

    // A quad a-b-c-d (in order around its edge), wound so that it faces `outward`.
    void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, Vector3 outward);
    // A strip between two polylines of equal length, each quad facing `outward`.
    void AddStrip(const std::vector<Vector3>& left, const std::vector<Vector3>& right, Color color, Vector3 outward);
    // Same, with one outward direction per row.
    void AddStrip(const std::vector<Vector3>& left, const std::vector<Vector3>& right, Color color,
                  const std::vector<Vector3>& outward);

    // In the engine's own mesh encoding (MeshFile), so the game reads what was written.
    std::vector<uint8_t> Encode() const;
};
