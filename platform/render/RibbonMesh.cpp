#include "platform/render/RibbonMesh.h"

#include <algorithm>

std::vector<Vector2> RibbonMesh::RoadProfile(float width, float thickness) {
    float w = width * 0.5f;
    if (thickness <= 0.0f) return {{-w, 0}, {w, 0}};
    // Closed loop left-bottom, left-top, right-top, right-bottom, back to left-bottom.
    return {{-w, -thickness}, {-w, 0}, {w, 0}, {w, -thickness}, {-w, -thickness}};
}

Mesh RibbonMesh::Extrude(const std::vector<Vector3>& line, const std::vector<Vector2>& profile,
                         const std::vector<Vector3>& up, float uvLength) {
    Mesh m;
    m.name = "Ribbon";
    if (line.size() < 2 || profile.size() < 2) return m;
    uvLength = std::max(uvLength, 1e-3f);

    // Frame per point: averaged tangent, then right = up x forward (left-handed world).
    std::vector<Vector3> right(line.size()), upv(line.size());
    std::vector<float> along(line.size(), 0.0f);
    for (size_t i = 0; i < line.size(); ++i) {
        Vector3 prev = line[i > 0 ? i - 1 : i], next = line[i + 1 < line.size() ? i + 1 : i];
        Vector3 fwd = (next - prev).normalized();
        Vector3 u = up.size() == line.size() ? up[i].normalized() : Vector3::up();
        Vector3 r = Vector3::Cross(u, fwd).normalized();
        if (r.sqrMagnitude() < 1e-12f) r = Vector3::right();
        right[i] = r;
        upv[i] = Vector3::Cross(fwd, r).normalized();
        if (i > 0) along[i] = along[i - 1] + Vector3::Distance(line[i], line[i - 1]);
    }

    // Each profile segment is its own strip so edges between segments stay hard.
    for (size_t s = 0; s + 1 < profile.size(); ++s) {
        Vector2 p0 = profile[s], p1 = profile[s + 1];
        auto base = static_cast<uint32_t>(m.vertices.size());
        float u0 = 0.0f, u1 = 1.0f;
        for (size_t i = 0; i < line.size(); ++i) {
            m.vertices.push_back(line[i] + right[i] * p0.x + upv[i] * p0.y);
            m.vertices.push_back(line[i] + right[i] * p1.x + upv[i] * p1.y);
            m.uv.push_back({u0, along[i] / uvLength});
            m.uv.push_back({u1, along[i] / uvLength});
        }
        for (uint32_t i = 0; i + 1 < line.size(); ++i) {
            uint32_t a = base + i * 2;
            // Left-to-right profile with travel along +Z: (p0 now, p0 next, p1 next) faces
            // the outside of the profile (up for a road top).
            m.triangles.insert(m.triangles.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
        }
    }
    m.RecalculateNormals();
    m.RecalculateBounds();
    return m;
}
