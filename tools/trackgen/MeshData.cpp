#include "tools/trackgen/MeshData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void MeshData::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, Vector3 outward) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    bool flip = Vector3::Dot(n, outward) < 0;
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
        if (Vector3::Dot(nrm, outward[i]) >= 0) triangles.insert(triangles.end(), {l0, r0, r1, l0, r1, l1});
        else triangles.insert(triangles.end(), {l0, r1, r0, l0, l1, r1});
    }
}

namespace {
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::vector<uint8_t> MeshData::Encode() const {
    std::vector<uint8_t> out = {'L', 'R', 'M', '1'};
    const size_t n = vertices.size();
    const uint32_t flags = colors.size() == n && n ? 4u : 0u;
    PutU32(out, flags);
    PutU32(out, static_cast<uint32_t>(n));
    PutU32(out, static_cast<uint32_t>(triangles.size()));
    for (Vector3 v : vertices) {
        PutF32(out, v.x);
        PutF32(out, v.y);
        PutF32(out, v.z);
    }
    if (flags & 4u)
        for (const Color& c : colors) out.insert(out.end(), {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
    const bool small = n <= 0xFFFF;
    for (uint32_t i : triangles) {
        out.push_back(static_cast<uint8_t>(i));
        out.push_back(static_cast<uint8_t>(i >> 8));
        if (!small) {
            out.push_back(static_cast<uint8_t>(i >> 16));
            out.push_back(static_cast<uint8_t>(i >> 24));
        }
    }
    return out;
}
