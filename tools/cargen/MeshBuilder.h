#pragma once
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Mesh.h"

namespace cargen {

// One ring of a loft: points in the XY plane at a given Z, the same count in every ring.
struct LoftRing {
    float z = 0;
    std::vector<Vector2> points;
};

// Accumulates one low-poly mesh, face by face; vertex colours tint the material (white
// keeps the paint, grey darkens it for vents and stripes). The built mesh is meant for
// flat-shaded materials: it shares corners and stores no normals.
class MeshBuilder {
public:
    // A planar convex polygon; `outward` only decides which side faces out.
    void Polygon(const std::vector<Vector3>& corners, Vector3 outward, Color tint = Color::white());
    // Any mesh placed by position, rotation and scale, its colours multiplied by `tint`.
    void Append(const Mesh& mesh, Vector3 position, Quaternion rotation = Quaternion::identity(),
                Vector3 scale = Vector3::one(), Color tint = Color::white());
    void Box(Vector3 centre, Vector3 size, Color tint = Color::white(), Quaternion rotation = Quaternion::identity());
    // A square-section bar from a to b (struts, pillars, cage tubes).
    void Beam(Vector3 a, Vector3 b, float thickness, Color tint = Color::white());
    // A round bar from a to b.
    void Tube(Vector3 a, Vector3 b, float radius, int segments = 8, Color tint = Color::white());
    // Skin through rings in ascending Z, capped at both ends.
    void Loft(const std::vector<LoftRing>& rings, Color tint = Color::white(), bool capStart = true, bool capEnd = true);
    // A curved band over a wheel: the outer and inner arc of an axle along X, from angle
    // a0 to a1 (degrees, 0 = forward, 90 = up).
    void Arch(Vector3 centre, float innerRadius, float outerRadius, float width, float a0, float a1, int segments,
              Color tint = Color::white());
    // A simple polygon in XY (convex or not, either winding) extruded along Z by `depth`,
    // centred on `z`; `bevel` shrinks the front and back faces for a chamfered edge.
    void Prism(const std::vector<Vector2>& outline, float z, float depth, float bevel = 0, Color tint = Color::white());
    // A solid of revolution about the X axis, centred on `centre`. The profile is a list of
    // (x, radius) points running clockwise in that plane: up the inner face, over the rim,
    // down the outer face.
    void Lathe(const std::vector<Vector2>& profile, Vector3 centre, int segments, Color tint = Color::white(),
               float startDegrees = 0);
    // The outline grown by `distance` (shrunk when negative), corners mitred.
    static std::vector<Vector2> Offset(const std::vector<Vector2>& outline, float distance);
    // Mirrors everything added since `mark` across X = 0 and appends the copy.
    size_t Mark() const { return mesh_.vertices.size(); }
    void MirrorX(size_t mark);

    bool empty() const { return mesh_.vertices.empty(); }
    Mesh Build(const std::string& name) const;

private:
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 n, Color tint);
    Mesh mesh_;
};

}  // namespace cargen
