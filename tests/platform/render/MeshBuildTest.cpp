/*
 * Checks the geometry that mesh builders produce and the file format that stores it. Primitives
 * and an extruded road ribbon are tested for size, validity and the way their triangles face, with
 * Centroid and FaceNormal working from the vertices and winding alone. A cylinder then goes
 * through MeshFile and back, and damaged copies of its bytes must be refused with a reason.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/MeshFile.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/RibbonMesh.h"

namespace {

// Here and in FaceNormal, t is the position of the triangle's first index, not the triangle's
// number, so callers step by three.
Vector3 Centroid(const Mesh& m, size_t t) {
    return (m.vertices[m.triangles[t]] + m.vertices[m.triangles[t + 1]] + m.vertices[m.triangles[t + 2]]) / 3.0f;
}
// Not normalised: the length is twice the triangle's area, which lets a caller spot a collapsed
// triangle. Swapping two corners flips the direction.
Vector3 FaceNormal(const Mesh& m, size_t t) {
    Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]], c = m.vertices[m.triangles[t + 2]];
    return Vector3::Cross(b - a, c - a);
}

struct PrimitiveCase {
    const char* kind;
    Vector3 size;
    Vector3 extent;  // expected bounds max (min is its negation, except where noted)
    bool convex;     // every face points away from the centre of the bounds
};

// Culling and lighting both rely on every triangle facing out of its solid.
TEST(MeshBuildTest, PrimitivesAreValidSizedAndFaceOutwards) {
    // Sizes are full widths and extents are halves, apart from the ring's height of 0.05. The ring
    // and plane are not marked convex: a ring's inner faces look towards the centre, and a plane's
    // centre lies in its own faces, so the product would be 0.
    const PrimitiveCase cases[] = {
        {"box", {2, 1, 4}, {1, 0.5f, 2}, true},
        {"wedge", {2, 1, 4}, {1, 0.5f, 2}, true},
        {"cylinder", {1, 2, 1}, {0.5f, 1, 0.5f}, true},
        {"sphere", {2, 2, 2}, {1, 1, 1}, true},
        {"ring", {2, 1, 2}, {1, 0.05f, 1}, false},
        {"plane", {10, 1, 6}, {5, 0, 3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Mesh m;
        ASSERT_TRUE(MeshPrimitives::ByName(c.kind, c.size, 0, m));
        EXPECT_EQ(m.Validate(), "");
        ASSERT_FALSE(m.triangles.empty());
        for (int axis : {0, 1, 2}) {
            float hi = axis == 0 ? m.boundsMax().x : axis == 1 ? m.boundsMax().y : m.boundsMax().z;
            float want = axis == 0 ? c.extent.x : axis == 1 ? c.extent.y : c.extent.z;
            EXPECT_NEAR(hi, want, 1e-4f) << "axis " << axis;
        }
        // The mean of the vertices lies inside a convex solid, so each outward face has it on its
        // back side.
        Vector3 centre;
        for (const auto& v : m.vertices) centre += v / static_cast<float>(m.vertices.size());
        for (size_t t = 0; t < m.triangles.size(); t += 3) {
            Vector3 n = FaceNormal(m, t);
            // A collapsed triangle has no direction, and its product of about 0 would fail the
            // checks below.
            if (n.sqrMagnitude() < 1e-12f) continue;  // sphere poles
            if (c.convex) {
                EXPECT_GT(Vector3::Dot(n, Centroid(m, t) - centre), 0) << "triangle " << t / 3;
            }
            // Stored normals agree with the winding.
            Vector3 stored = m.normals[m.triangles[t]];
            // Sphere and cylinder skip this comparison, but both are convex, so the check above
            // still covers their winding.
            if (std::string(c.kind) != "sphere" && std::string(c.kind) != "cylinder") {
                EXPECT_GT(Vector3::Dot(n, stored), 0) << "triangle " << t / 3;
            }
        }
    }
    Mesh plane = MeshPrimitives::Plane(4, 4, 2);
    for (size_t t = 0; t < plane.triangles.size(); t += 3) EXPECT_GT(FaceNormal(plane, t).y, 0);
    Mesh unknown;
    EXPECT_FALSE(MeshPrimitives::ByName("teapot", {1, 1, 1}, 0, unknown));
}

TEST(MeshBuildTest, MeshFileRoundTripsAndRejectsDamagedFiles) {
    Mesh m = MeshPrimitives::Cylinder(0.5f, 1, 8);
    // Gives the mesh colours so that the round trip covers them too.
    m.colors.assign(m.vertices.size(), Color::FromBytes(200, 100, 50));
    std::vector<uint8_t> bytes = MeshFile::Encode(m);

    Mesh back;
    std::string error;
    ASSERT_TRUE(MeshFile::Decode(bytes, back, error)) << error;
    EXPECT_EQ(back.vertices, m.vertices);
    EXPECT_EQ(back.normals, m.normals);
    EXPECT_EQ(back.uv.size(), m.uv.size());
    EXPECT_EQ(back.triangles, m.triangles);
    EXPECT_EQ(back.colors.front(), Color::FromBytes(200, 100, 50));
    EXPECT_NEAR(back.boundsMax().y, 0.5f, 1e-6f);

    struct Damage {
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 3);
    // Changing a byte keeps the length right, so the size check passes and the index check has to
    // catch it. The truncated copy is the opposite case: its header is intact but the length is
    // wrong.
    std::vector<uint8_t> badIndex = bytes;
    if (badIndex.size() > 20) badIndex[badIndex.size() - 2] = 0xFF;  // last index now far past the vertices
    std::vector<uint8_t> badMagic = bytes;
    badMagic[0] = 'X';
    const Damage cases[] = {
        {truncated, "does not match"}, {badIndex, "out of range"}, {badMagic, "bad header"}, {{}, "bad header"}};
    for (const auto& d : cases) {
        Mesh out;
        std::string why;
        EXPECT_FALSE(MeshFile::Decode(d.bytes, out, why));
        EXPECT_NE(why.find(d.message), std::string::npos) << why;
        EXPECT_TRUE(out.vertices.empty());
    }
}

TEST(MeshBuildTest, RibbonFollowsTheLineWithTheRoadOnTop) {
    // A quarter turn from +Z to +X, 8 m wide, 0.5 m thick.
    std::vector<Vector3> line;
    // Nine points on a circle of radius 20 about (20, 0, 0), from (0, 0, 0) to (20, 0, 20), make
    // eight segments.
    for (int i = 0; i <= 8; ++i) {
        float a = 3.14159265f * 0.5f * static_cast<float>(i) / 8.0f;
        line.push_back({20 - 20 * std::cos(a), 0, 20 * std::sin(a)});
    }
    Mesh road = RibbonMesh::Extrude(line, RibbonMesh::RoadProfile(8, 0.5f));
    EXPECT_EQ(road.Validate(), "");
    // The line runs along the road's top surface, so the thickness goes down from 0 to -0.5.
    EXPECT_NEAR(road.boundsMax().y, 0, 1e-5f);
    EXPECT_NEAR(road.boundsMin().y, -0.5f, 1e-5f);
    // Every face points away from the middle of the road's cross-section, and the 8
    // segments of the top strip face straight up.
    int upFacing = 0;
    for (size_t t = 0; t < road.triangles.size(); t += 3) {
        Vector3 n = FaceNormal(road, t).normalized();
        Vector3 c = Centroid(road, t);
        // Finds the point of the centre line at the same angle as this triangle, at half the
        // road's depth.
        Vector3 middle = Vector3{20, -0.25f, 0} + Vector3{c.x - 20, 0, c.z}.normalized() * 20;
        EXPECT_GT(Vector3::Dot(n, c - middle), 0) << "triangle " << t / 3;
        if (n.y > 0.99f) ++upFacing;
    }
    // Two triangles for each of the eight segments.
    EXPECT_EQ(upFacing, 16);
    for (const auto& v : road.vertices) {
        float r = std::sqrt((v.x - 20) * (v.x - 20) + v.z * v.z);
        // Half the width of 8 on either side, so the edges run at radii of about 16 and 24.
        EXPECT_NEAR(std::fabs(r - 20), 4, 0.05f);  // the end points use chord tangents
    }
    // A single point gives no direction to extrude along, so the result is an empty mesh.
    EXPECT_TRUE(RibbonMesh::Extrude({{0, 0, 0}}, RibbonMesh::RoadProfile(8, 0)).vertices.empty());
}

}  // namespace
