/*
 * Builds the primitive shapes as indexed triangle meshes with normals, texture coordinates and
 * bounds. Flat-faced shapes go through AddPolygon, which gives each face its own vertices and
 * fixes its winding from an outward hint. Cylinder, Sphere and Plane write their grids and index
 * order directly, so their winding depends on the order of the loops. Each builder ends in Finish,
 * and ByName picks a builder from a shape name and scales it by the given size.
 */
#include "platform/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/core/Mathf.h"

namespace {

// Winding rule of every mesh: the plain cross product (b - a) x (c - a) of a triangle points
// out of the solid. Faces take an outward hint and are flipped to match it.
void AddPolygon(Mesh& m, std::initializer_list<Vector3> corners, Vector3 outward) {
    std::vector<Vector3> p(corners);
    Vector3 n = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
    if (Vector3::Dot(n, outward) < 0) {
        std::reverse(p.begin(), p.end());
        n = -n;
    }
    n = n.normalized();
    auto base = static_cast<uint32_t>(m.vertices.size());
    static const Vector2 kQuadUv[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static const Vector2 kTriUv[] = {{0, 0}, {0.5f, 1}, {1, 0}};
    // Texture coordinates are assigned after any reversal, so on a flipped face (0, 0) belongs to
    // the last corner the caller listed.
    for (size_t i = 0; i < p.size(); ++i) {
        m.vertices.push_back(p[i]);
        m.normals.push_back(n);
        m.uv.push_back(p.size() == 4 ? kQuadUv[i] : kTriUv[i % 3]);
    }
    // A fan from the first corner: a quad yields (0, 1, 2) and (0, 2, 3), a triangle just (0, 1,
    // 2).
    for (uint32_t i = 1; i + 1 < p.size(); ++i) m.triangles.insert(m.triangles.end(), {base, base + i, base + i + 1});
}

// Bounds are computed here because the builders fill `vertices` directly, and nothing else would
// update them.
Mesh Finish(Mesh m, const char* name) {
    m.name = name;
    m.RecalculateBounds();
    m.MarkModified();
    return m;
}

}  // namespace

// Six separate quads give 24 vertices and 12 triangles; sharing the 8 corners would blend the
// normals across the edges.
Mesh MeshPrimitives::Box(Vector3 size) {
    Mesh m;
    float x = size.x * 0.5f, y = size.y * 0.5f, z = size.z * 0.5f;
    AddPolygon(m, {{-x, -y, z}, {-x, y, z}, {x, y, z}, {x, -y, z}}, Vector3::forward());
    AddPolygon(m, {{x, -y, -z}, {x, y, -z}, {-x, y, -z}, {-x, -y, -z}}, Vector3::back());
    AddPolygon(m, {{x, -y, z}, {x, y, z}, {x, y, -z}, {x, -y, -z}}, Vector3::right());
    AddPolygon(m, {{-x, -y, -z}, {-x, y, -z}, {-x, y, z}, {-x, -y, z}}, Vector3::left());
    AddPolygon(m, {{-x, y, z}, {-x, y, -z}, {x, y, -z}, {x, y, z}}, Vector3::up());
    AddPolygon(m, {{-x, -y, -z}, {-x, -y, z}, {x, -y, z}, {x, -y, -z}}, Vector3::down());
    return Finish(std::move(m), "Box");
}

Mesh MeshPrimitives::Wedge(Vector3 size) {
    Mesh m;
    float x = size.x * 0.5f, y = size.y * 0.5f, z = size.z * 0.5f;
    AddPolygon(m, {{-x, -y, z}, {-x, y, z}, {x, y, z}, {x, -y, z}}, Vector3::forward());
    // The slope climbs along (0, size.y, size.z), and this hint is perpendicular to it, pointing
    // up and towards -Z.
    AddPolygon(m, {{-x, -y, -z}, {-x, y, z}, {x, y, z}, {x, -y, -z}}, Vector3{0, size.z, -size.y});
    AddPolygon(m, {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}}, Vector3::down());
    AddPolygon(m, {{x, -y, z}, {x, y, z}, {x, -y, -z}}, Vector3::right());
    AddPolygon(m, {{-x, -y, -z}, {-x, y, z}, {-x, -y, z}}, Vector3::left());
    return Finish(std::move(m), "Wedge");
}

// The side has one column more than `segments`: the last repeats the first position with u = 1, so
// the texture does not run backwards across the seam. Caps need their own vertices because their
// normals differ from the side's. With 16 segments that makes 34 + 36 = 70 vertices and 64
// triangles.
Mesh MeshPrimitives::Cylinder(float radius, float height, int segments) {
    Mesh m;
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    // Side: shared vertices per column so the surface reads round.
    for (int i = 0; i <= segments; ++i) {
        float a = Mathf::PI * 2.0f * static_cast<float>(i) / static_cast<float>(segments);
        Vector3 n{std::cos(a), 0, std::sin(a)};
        m.vertices.push_back({n.x * radius, -h, n.z * radius});
        m.vertices.push_back({n.x * radius, h, n.z * radius});
        m.normals.push_back(n);
        m.normals.push_back(n);
        float u = static_cast<float>(i) / static_cast<float>(segments);
        m.uv.push_back({u, 0});
        m.uv.push_back({u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Each column stores its bottom vertex, then its top, so b and b + 1 are this column and b
        // + 2 and b + 3 the next.
        auto b = static_cast<uint32_t>(i * 2);
        m.triangles.insert(m.triangles.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
    // Caps: fans with flat normals.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? h : -h;
        Vector3 n{0, cap ? 1.0f : -1.0f, 0};
        auto centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({0, y, 0});
        m.normals.push_back(n);
        m.uv.push_back({0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            float a = Mathf::PI * 2.0f * static_cast<float>(i) / static_cast<float>(segments);
            m.vertices.push_back({std::cos(a) * radius, y, std::sin(a) * radius});
            m.normals.push_back(n);
            m.uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int i = 0; i < segments; ++i) {
            uint32_t a = centre + 1 + static_cast<uint32_t>(i), b = a + 1;
            // Rising angles turn the same way on both caps, so the top one swaps its last two
            // indices to face up.
            if (cap) m.triangles.insert(m.triangles.end(), {centre, b, a});
            else m.triangles.insert(m.triangles.end(), {centre, a, b});
        }
    }
    return Finish(std::move(m), "Cylinder");
}

// Rows run from the bottom pole (phi = 0, y = -radius) to the top one. Each pole is a whole row of
// vertices at practically one point, so every column keeps its own u there, and each row repeats
// its first column at the end for the seam.
Mesh MeshPrimitives::Sphere(float radius, int segments, int rings) {
    Mesh m;
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float phi = v * Mathf::PI;
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float theta = u * Mathf::PI * 2.0f;
            Vector3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
            m.vertices.push_back(n * radius);
            m.normals.push_back(n);
            m.uv.push_back({u, v});
        }
    }
    auto row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Vertex a lies on the lower row and b directly above it; this order makes the
            // triangles face outwards.
            uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            uint32_t b = a + row;
            m.triangles.insert(m.triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    return Finish(std::move(m), "Sphere");
}

// One subdivision gives 2 x 2 vertices and the triangles (0, 2, 3) and (0, 3, 1), both facing up.
Mesh MeshPrimitives::Plane(float width, float depth, int subdivisions) {
    Mesh m;
    subdivisions = std::max(subdivisions, 1);
    auto n = static_cast<uint32_t>(subdivisions + 1);
    for (uint32_t j = 0; j < n; ++j)
        for (uint32_t i = 0; i < n; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(subdivisions);
            float v = static_cast<float>(j) / static_cast<float>(subdivisions);
            m.vertices.push_back({(u - 0.5f) * width, 0, (v - 0.5f) * depth});
            m.normals.push_back(Vector3::up());
            m.uv.push_back({u, v});
        }
    for (uint32_t j = 0; j + 1 < n; ++j)
        for (uint32_t i = 0; i + 1 < n; ++i) {
            uint32_t a = j * n + i, b = a + n;
            m.triangles.insert(m.triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    return Finish(std::move(m), "Plane");
}

// Every segment is built from separate flat quads, so the walls look faceted, unlike the side of
// Cylinder. With height, 24 segments make 96 quads; at height 0 only the 24 top ones remain.
Mesh MeshPrimitives::Ring(float innerRadius, float outerRadius, float height, int segments) {
    Mesh m;
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    auto point = [&](int i, float r, float y) {
        float a = Mathf::PI * 2.0f * static_cast<float>(i) / static_cast<float>(segments);
        return Vector3{std::cos(a) * r, y, std::sin(a) * r};
    };
    for (int i = 0; i < segments; ++i) {
        int j = i + 1;
        // The sum of the two edge directions points through the middle of the segment, which is
        // enough as a hint for the outer wall and, negated, for the inner one.
        Vector3 radial = point(i, 1, 0) + point(j, 1, 0);
        AddPolygon(m, {point(i, innerRadius, h), point(j, innerRadius, h), point(j, outerRadius, h), point(i, outerRadius, h)},
                   Vector3::up());
        // Without height the walls would have no area and so no usable normal, and the underside
        // would coincide with the top.
        if (height <= 0.0f) continue;
        AddPolygon(m, {point(i, outerRadius, -h), point(j, outerRadius, -h), point(j, innerRadius, -h), point(i, innerRadius, -h)},
                   Vector3::down());
        AddPolygon(m, {point(i, outerRadius, h), point(j, outerRadius, h), point(j, outerRadius, -h), point(i, outerRadius, -h)},
                   radial);
        AddPolygon(m, {point(i, innerRadius, -h), point(j, innerRadius, -h), point(j, innerRadius, h), point(i, innerRadius, h)},
                   -radial);
    }
    return Finish(std::move(m), "Ring");
}

Mesh MeshPrimitives::Quad() {
    Mesh m;
    AddPolygon(m, {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}, Vector3::back());
    return Finish(std::move(m), "Quad");
}

// Zero or a negative count selects the default, and 1 or 2 is raised to 3. MeshFilter::farMesh
// halves this result, so a default cylinder goes from 16 to 8 segments.
int MeshPrimitives::RoundSegments(std::string_view kind, int segments) {
    if (kind == "cylinder" || kind == "sphere") return std::max(segments > 0 ? segments : 16, 3);
    if (kind == "ring") return std::max(segments > 0 ? segments : 24, 3);
    return 0;
}

// Round shapes take their radius from size.x alone, and "quad" ignores the size. Sphere rings
// follow the segments, 16 giving 10, but never drop below 4. Assigning to `out` keeps its uid, and
// an unknown name leaves it untouched.
bool MeshPrimitives::ByName(std::string_view kind, Vector3 size, int segments, Mesh& out) {
    const int seg = RoundSegments(kind, segments);
    if (kind == "box") out = Box(size);
    else if (kind == "cylinder") out = Cylinder(0.5f * size.x, size.y, seg);
    else if (kind == "wedge") out = Wedge(size);
    else if (kind == "sphere") out = Sphere(0.5f * size.x, seg, std::max(seg * 5 / 8, 4));
    else if (kind == "plane") out = Plane(size.x, size.z, 1);
    else if (kind == "ring") out = Ring(0.3f * size.x, 0.5f * size.x, 0.1f * size.y, seg);
    else if (kind == "quad") out = Quad();
    else return false;
    return true;
}
