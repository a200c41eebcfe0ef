/*
 * Builds triangle meshes out of simple solids such as boxes, tubes, lofts, extrusions and lathed
 * shapes. Shapes made face by face hand each face to Polygon with a rough outward direction, and
 * Polygon settles the winding; ready-made primitives go through Append instead. Both paths add to
 * one mesh whose vertices, normals and colours run in step by index. MirrorX can copy what was
 * added since a vertex mark, and Build welds the corners into a separate finished mesh, leaving
 * the builder as it was.
 */
#include "tools/cargen/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/core/Mathf.h"
#include "platform/render/MeshPrimitives.h"

namespace cargen {

namespace {

// Newell's normal: robust for quads that collapse to triangles at a nose or a tail.
Vector3 NewellNormal(const std::vector<Vector3>& p) {
    // Sums over the edges, so repeated corners add nothing. The length is twice the area: a unit
    // square in XY, counter-clockwise, gives (0, 0, 2).
    Vector3 n{};
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector3& a = p[i];
        const Vector3& b = p[(i + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

Vector2 Unit(Vector2 v) {
    float m = v.magnitude();
    return m > 1e-9f ? v / m : Vector2{};
}
float Dot2(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

float Cross2(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon; index triples into `p`.
std::vector<int> Triangulate(const std::vector<Vector2>& p) {
    std::vector<int> idx(p.size()), out;
    for (size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<int>(i);
    int guard = static_cast<int>(p.size() * p.size()) + 8;
    while (idx.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            int a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
            // Skips reflex corners and nearly straight ones, where the triangle would lie outside
            // the outline or have almost no area.
            if (Cross2(p[a], p[b], p[c]) <= 1e-7f) continue;
            bool inside = false;
            for (int k : idx)
                if (k != a && k != b && k != c && InTriangle(p[k], p[a], p[b], p[c])) inside = true;
            if (inside) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

// Points moved inwards by `d` (outwards when negative) along the mitred edge normals of a
// counter-clockwise outline.
std::vector<Vector2> Inset(const std::vector<Vector2>& p, float d) {
    if (d == 0) return p;
    std::vector<Vector2> out(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        Vector2 prev = p[(i + p.size() - 1) % p.size()], cur = p[i], next = p[(i + 1) % p.size()];
        Vector2 e1 = Unit(cur - prev), e2 = Unit(next - cur);
        Vector2 n1{e1.y, -e1.x}, n2{e2.y, -e2.x};  // outward for counter-clockwise
        // Dividing by the cosine of half the turn moves both edges by the full d. On a unit square
        // with d 0.1, corner (1, 0) moves 0.1 / 0.707 = 0.141 along the diagonal to (0.9, 0.1).
        // The 0.5 floor caps the move at twice d.
        Vector2 m = Unit(n1 + n2);
        float cosHalf = std::max(Dot2(m, n1), 0.5f);  // limits the spikes at sharp corners
        out[i] = cur - m * (d / cosHalf);
    }
    return out;
}

}  // namespace

void MeshBuilder::AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 n, Color tint) {
    auto base = static_cast<uint32_t>(mesh_.vertices.size());
    for (const Vector3& v : {a, b, c}) {
        mesh_.vertices.push_back(v);
        mesh_.normals.push_back(n);
        mesh_.colors.push_back(tint);
    }
    mesh_.triangles.insert(mesh_.triangles.end(), {base, base + 1, base + 2});
}

// Turns the face to agree with outward, which need not be a unit vector, just on the right side of
// the face. The corners fan out from the first one, so a face must be convex or at least fully
// visible from that corner.
void MeshBuilder::Polygon(const std::vector<Vector3>& corners, Vector3 outward, Color tint) {
    if (corners.size() < 3) return;
    std::vector<Vector3> p = corners;
    Vector3 n = NewellNormal(p);
    if (n.sqrMagnitude() < 1e-12f) return;  // collapsed face
    if (Vector3::Dot(n, outward) < 0) {
        std::reverse(p.begin(), p.end());
        n = -n;
    }
    n = n.normalized();
    // Fan from the first corner; triangles that collapse (shared corners) are skipped.
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        Vector3 t = Vector3::Cross(p[i] - p[0], p[i + 1] - p[0]);
        if (t.sqrMagnitude() < 1e-14f) continue;
        AddTriangle(p[0], p[i], p[i + 1], n, tint);
    }
}

void MeshBuilder::Append(const Mesh& mesh, Vector3 position, Quaternion rotation, Vector3 scale, Color tint) {
    auto base = static_cast<uint32_t>(mesh_.vertices.size());
    // An odd number of negative scale factors turns the shape inside out, so the winding is
    // swapped back below.
    bool mirrored = scale.x * scale.y * scale.z < 0;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        mesh_.vertices.push_back(position + rotation * Vector3::Scale(mesh.vertices[i], scale));
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        // Normals take the inverse scale so squashed shapes keep correct lighting.
        n = {n.x / scale.x, n.y / scale.y, n.z / scale.z};
        // With scale (1, 0.5, 1) a normal of (0.71, 0.71, 0) becomes (0.71, 1.41, 0), about (0.45,
        // 0.89, 0) once normalized: the flattened slope faces further up.
        mesh_.normals.push_back((rotation * n).normalized());
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
        mesh_.colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        if (mirrored) std::swap(b, c);
        mesh_.triangles.insert(mesh_.triangles.end(), {base + a, base + b, base + c});
    }
}

void MeshBuilder::Box(Vector3 centre, Vector3 size, Color tint, Quaternion rotation) {
    static const Mesh unit = MeshPrimitives::Box({1, 1, 1});
    Append(unit, centre, rotation, size, tint);
}

void MeshBuilder::Beam(Vector3 a, Vector3 b, float thickness, Color tint) {
    Vector3 d = b - a;
    float length = d.magnitude();
    if (length < 1e-5f) return;
    // Looking along a line needs an up vector that is not parallel to it, so bars within about 18
    // degrees of vertical use forward instead.
    Vector3 up = std::fabs(d.normalized().y) > 0.95f ? Vector3::forward() : Vector3::up();
    Box((a + b) * 0.5f, {thickness, thickness, length}, tint, Quaternion::LookRotation(d, up));
}

void MeshBuilder::Tube(Vector3 a, Vector3 b, float radius, int segments, Color tint) {
    Vector3 d = b - a;
    float length = d.magnitude();
    if (length < 1e-5f) return;
    Mesh cylinder = MeshPrimitives::Cylinder(radius, length, segments);
    Vector3 up = std::fabs(d.normalized().y) > 0.95f ? Vector3::forward() : Vector3::up();
    // The cylinder stands along Y; turn Y onto Z, then Z onto the bar.
    Quaternion q = Quaternion::LookRotation(d, up) * Quaternion::Euler(90, 0, 0);
    Append(cylinder, (a + b) * 0.5f, q, Vector3::one(), tint);
}

// Skins neighbouring rings with quads, joining point i of one ring to point i of the next. Each
// ring needs as many points as the first, whose count is used for them all. With caps, the rings
// should run from low to high z, because the first cap faces back and the last one forward.
void MeshBuilder::Loft(const std::vector<LoftRing>& rings, Color tint, bool capStart, bool capEnd) {
    if (rings.size() < 2) return;
    const size_t n = rings.front().points.size();
    auto at = [&](size_t r, size_t i) {
        const Vector2& p = rings[r].points[i % n];
        return Vector3{p.x, p.y, rings[r].z};
    };
    auto centre = [&](size_t r) {
        Vector2 c{};
        for (const auto& p : rings[r].points) c = c + p;
        c = c / static_cast<float>(n);
        return Vector3{c.x, c.y, rings[r].z};
    };
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        Vector3 axis = (centre(r) + centre(r + 1)) * 0.5f;
        for (size_t i = 0; i < n; ++i) {
            std::vector<Vector3> quad = {at(r, i), at(r, i + 1), at(r + 1, i + 1), at(r + 1, i)};
            Vector3 mid = (quad[0] + quad[1] + quad[2] + quad[3]) * 0.25f;
            Vector3 out = mid - axis;
            out.z *= 0.2f;  // the side faces point mostly across the axis
            // Split into two triangles so slightly twisted quads still shade right.
            Polygon({quad[0], quad[1], quad[2]}, out, tint);
            Polygon({quad[0], quad[2], quad[3]}, out, tint);
        }
    }
    auto cap = [&](size_t r, Vector3 outward) {
        std::vector<Vector3> p;
        for (size_t i = 0; i < n; ++i) p.push_back(at(r, i));
        Polygon(p, outward, tint);
    };
    if (capStart) cap(0, Vector3::back());
    if (capEnd) cap(rings.size() - 1, Vector3::forward());
}

// Angles are in degrees in the YZ plane: 0 points to +Z and 90 straight up. A sweep from 0 to 180
// in 6 segments gives 30-degree pieces, each with an outer, an inner and two side faces.
void MeshBuilder::Arch(Vector3 c, float innerRadius, float outerRadius, float width, float a0, float a1, int segments,
                       Color tint) {
    float hx = width * 0.5f;
    auto point = [&](float deg, float r, float x) {
        float a = deg * Mathf::Deg2Rad;
        return Vector3{c.x + x, c.y + std::sin(a) * r, c.z + std::cos(a) * r};
    };
    for (int i = 0; i < segments; ++i) {
        float u = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        float v = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(segments);
        float m = (u + v) * 0.5f * Mathf::Deg2Rad;
        Vector3 radial{0, std::sin(m), std::cos(m)};
        Polygon({point(u, outerRadius, -hx), point(u, outerRadius, hx), point(v, outerRadius, hx), point(v, outerRadius, -hx)},
                radial, tint);
        Polygon({point(u, innerRadius, -hx), point(u, innerRadius, hx), point(v, innerRadius, hx), point(v, innerRadius, -hx)},
                -radial, tint);
        Polygon({point(u, innerRadius, hx), point(u, outerRadius, hx), point(v, outerRadius, hx), point(v, innerRadius, hx)},
                Vector3::right(), tint);
        Polygon({point(u, innerRadius, -hx), point(u, outerRadius, -hx), point(v, outerRadius, -hx), point(v, innerRadius, -hx)},
                Vector3::left(), tint);
    }
    for (float a : {a0, a1}) {
        float t = a * Mathf::Deg2Rad;
        Vector3 tangent{0, std::cos(t), -std::sin(t)};
        Polygon({point(a, innerRadius, -hx), point(a, outerRadius, -hx), point(a, outerRadius, hx), point(a, innerRadius, hx)},
                a == a0 ? tangent : -tangent, tint);
    }
}

// Extrudes an outline along Z, centred on z. A bevel pulls the end faces in and slopes the rim
// towards them: depth 0.2 with bevel 0.03 puts the inset outline at -0.1 and 0.1 and the full one
// at -0.07 and 0.07 from z.
void MeshBuilder::Prism(const std::vector<Vector2>& outline, float z, float depth, float bevel, Color tint) {
    if (outline.size() < 3) return;
    std::vector<Vector2> p = outline;
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    std::vector<Vector2> inner = Inset(p, bevel);
    const float h = depth * 0.5f;
    // When the bevel is half the depth or more, both full-size rings land on the same z and
    // Polygon drops the empty walls between them.
    const float hb = std::max(h - bevel, 0.0f);
    const size_t n = p.size();
    struct Ring {
        const std::vector<Vector2>* pts;
        float z;
    };
    std::vector<Ring> rings;
    if (bevel > 0) rings.push_back({&inner, z - h});
    rings.push_back({&p, z - hb});
    rings.push_back({&p, z + hb});
    if (bevel > 0) rings.push_back({&inner, z + h});
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            const auto& A = *rings[r].pts;
            const auto& B = *rings[r + 1].pts;
            Vector2 e = p[j] - p[i];
            Vector3 out{e.y, -e.x, 0};
            out.z = rings[r].pts == &inner ? -bevel * 2 : (rings[r + 1].pts == &inner ? bevel * 2 : 0);
            Polygon({{A[i].x, A[i].y, rings[r].z}, {A[j].x, A[j].y, rings[r].z}, {B[j].x, B[j].y, rings[r + 1].z},
                     {B[i].x, B[i].y, rings[r + 1].z}},
                    out, tint);
        }
    }
    // Ear clipping lets the outline be concave, which a fan might not fill correctly. One set of
    // triangles serves both ends, as Polygon turns the winding for the back.
    std::vector<int> tris = Triangulate(inner);
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const Vector2 &a = inner[tris[t]], &b = inner[tris[t + 1]], &c = inner[tris[t + 2]];
        Polygon({{a.x, a.y, z + h}, {b.x, b.y, z + h}, {c.x, c.y, z + h}}, Vector3::forward(), tint);
        Polygon({{a.x, a.y, z - h}, {b.x, b.y, z - h}, {c.x, c.y, z - h}}, Vector3::back(), tint);
    }
}

// Spins a profile about the X axis: x runs along the axis and y is the radius. No ends are closed,
// so a solid shape needs a profile that starts and ends at radius 0 or returns to its first point.
void MeshBuilder::Lathe(const std::vector<Vector2>& profile, Vector3 c, int segments, Color tint, float startDegrees) {
    segments = std::max(segments, 3);
    auto point = [&](Vector2 p, int i) {
        float a = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(segments)) * Mathf::Deg2Rad;
        return Vector3{c.x + p.x, c.y + std::sin(a) * p.y, c.z + std::cos(a) * p.y};
    };
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        Vector2 a = profile[k], b = profile[k + 1];
        // An edge from (-0.1, 0.3) to (0.1, 0.3) has e = (0.2, 0), so its faces point straight
        // away from the axis; run the other way they would point inwards.
        Vector2 e = b - a;
        for (int i = 0; i < segments; ++i) {
            float mid = (startDegrees + 360.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments)) * Mathf::Deg2Rad;
            // (-dr, dx) is the outward normal of a clockwise profile edge.
            Vector3 out{-e.y, std::sin(mid) * e.x, std::cos(mid) * e.x};
            Polygon({point(a, i), point(a, i + 1), point(b, i + 1), point(b, i)}, out, tint);
        }
    }
}

// Positive distances grow the outline, hence the minus sign for Inset. The corners come back in
// the caller's order, so point i still matches point i.
std::vector<Vector2> MeshBuilder::Offset(const std::vector<Vector2>& outline, float distance) {
    std::vector<Vector2> p = outline;
    bool flipped = SignedArea(p) < 0;
    if (flipped) std::reverse(p.begin(), p.end());
    p = Inset(p, -distance);
    if (flipped) std::reverse(p.begin(), p.end());
    return p;
}

// The mark is a vertex count taken before adding the half to be copied. Triangles are chosen by
// their corners: each one needs all three at or past the mark.
void MeshBuilder::MirrorX(size_t mark) {
    const size_t end = mesh_.vertices.size();
    const auto base = static_cast<uint32_t>(end);
    for (size_t i = mark; i < end; ++i) {
        Vector3 v = mesh_.vertices[i], n = mesh_.normals[i];
        mesh_.vertices.push_back({-v.x, v.y, v.z});
        mesh_.normals.push_back({-n.x, n.y, n.z});
        mesh_.colors.push_back(mesh_.colors[i]);
    }
    const size_t triEnd = mesh_.triangles.size();
    for (size_t t = 0; t + 2 < triEnd; t += 3) {
        uint32_t a = mesh_.triangles[t], b = mesh_.triangles[t + 1], c = mesh_.triangles[t + 2];
        if (a < mark || b < mark || c < mark) continue;
        // With mark 24 and 36 vertices so far, vertex 30 maps to 36 + (30 - 24) = 42.
        auto m = [&](uint32_t i) { return base + (i - static_cast<uint32_t>(mark)); };
        // Mirroring reverses the winding, so b and c trade places to keep the face outward.
        mesh_.triangles.insert(mesh_.triangles.end(), {m(a), m(c), m(b)});
    }
}

Mesh MeshBuilder::Build(const std::string& name) const {
    // The car materials shade flat (face normals from the screen), so a corner is one
    // vertex wherever its position and tint agree and no normals are stored: a box needs
    // 8 vertices, not 24, which keeps the files small and quick to load.
    struct Key {
        float f[7];
        // Compares raw bits, so only corners with exactly equal values are welded; near misses
        // stay apart.
        bool operator==(const Key& o) const { return std::memcmp(f, o.f, sizeof f) == 0; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = 1469598103934665603ull;
            const auto* b = reinterpret_cast<const unsigned char*>(k.f);
            for (size_t i = 0; i < sizeof k.f; ++i) h = (h ^ b[i]) * 1099511628211ull;
            return h;
        }
    };
    Mesh m;
    m.name = name;
    std::unordered_map<Key, uint32_t, KeyHash> index;
    bool tinted = false;
    for (uint32_t old : mesh_.triangles) {
        const Vector3& v = mesh_.vertices[old];
        const Color& c = mesh_.colors[old];
        Key key{{v.x + 0.0f, v.y + 0.0f, v.z + 0.0f, c.r, c.g, c.b, c.a}};  // + 0 folds -0 into 0
        // The size before the push is the index a new corner will get; for a known corner emplace
        // keeps the stored index.
        auto [it, added] = index.emplace(key, static_cast<uint32_t>(m.vertices.size()));
        if (added) {
            m.vertices.push_back(v);
            m.colors.push_back(c);
            tinted = tinted || !(c == Color::white());
        }
        m.triangles.push_back(it->second);
    }
    // An all-white mesh carries no colours; a single tinted corner keeps the full array, one per
    // vertex.
    if (!tinted) m.colors.clear();
    m.RecalculateBounds();
    m.MarkModified();
    return m;
}

}  // namespace cargen
