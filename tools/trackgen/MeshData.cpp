/*
 * Collects coloured triangles for generated meshes and encodes them for the engine. Quads and
 * strips append to the same three arrays, so each call first notes the current vertex count and
 * offsets its indices by it. Winding is picked from an outward hint, so callers may pass points in
 * either direction.
 */
#include "tools/trackgen/MeshData.h"

#include <algorithm>

#include "platform/render/Mesh.h"
#include "platform/render/MeshFile.h"

void MeshData::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, Vector3 outward) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    bool flip = Vector3::Dot(n, outward) < 0;
    // Each quad gets four vertices of its own, so neighbouring quads can differ in colour along a
    // shared edge.
    auto base = static_cast<uint32_t>(vertices.size());
    for (Vector3 p : {a, b, c, d}) {
        vertices.push_back(p);
        colors.push_back(color);
    }
    if (flip) triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    else triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshData::AddStrip(const std::vector<Vector3>& left, const std::vector<Vector3>& right, Color color,
                        Vector3 outward) {
    AddStrip(left, right, color, std::vector<Vector3>(left.size(), outward));
}

void MeshData::AddStrip(const std::vector<Vector3>& left, const std::vector<Vector3>& right, Color color,
                        const std::vector<Vector3>& outward) {
    size_t n = std::min(left.size(), right.size());
    // Surplus points of the longer side are ignored, and fewer than two rows add nothing.
    if (n < 2) return;
    auto base = static_cast<uint32_t>(vertices.size());
    for (size_t i = 0; i < n; ++i) {
        vertices.push_back(left[i]);
        vertices.push_back(right[i]);
        colors.push_back(color);
        colors.push_back(color);
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        uint32_t l0 = base + 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        Vector3 nrm = Vector3::Cross(vertices[r0] - vertices[l0], vertices[r1] - vertices[l0]);
        // Winding is tested for each quad, since a strip may twist. Rows share vertices, and
        // `outward` needs an entry for each row but the last.
        if (Vector3::Dot(nrm, outward[i]) >= 0) triangles.insert(triangles.end(), {l0, r0, r1, l0, r1, l1});
        else triangles.insert(triangles.end(), {l0, r1, r0, l0, l1, r1});
    }
}

std::vector<uint8_t> MeshData::Encode() const {
    Mesh mesh;
    mesh.vertices = vertices;
    mesh.colors = colors;
    mesh.triangles = triangles;
    return MeshFile::Encode(mesh);
}
