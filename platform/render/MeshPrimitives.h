#pragma once
#include <string_view>

#include "platform/render/Mesh.h"

// Parameterised low-poly shapes, centred on the origin, in metres. Flat faces get their own
// vertices (hard edges); round surfaces share them (smooth).
struct MeshPrimitives {
    static Mesh Box(Vector3 size = {1, 1, 1});
    // Upright along Y.
    static Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // A ramp: full bottom, vertical face at +Z, slope rising from -Z to +Z.
    static Mesh Wedge(Vector3 size = {1, 1, 1});
    static Mesh Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
    // Flat in XZ, facing +Y.
    static Mesh Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
    // A washer upright along Y; height 0 gives a flat annulus facing +Y.
    static Mesh Ring(float innerRadius = 0.3f, float outerRadius = 0.5f, float height = 0.1f, int segments = 24);
    // A camera-facing quad for billboards: corners at +-0.5 in XY, facing -Z.
    static Mesh Quad();

    // Shape by name ("box", "cylinder", "wedge", "sphere", "plane", "ring", "quad") with
    // the default parameters scaled by `size`; false for an unknown name.
    static bool ByName(std::string_view kind, Vector3 size, int segments, Mesh& out);
    // Segments around a round shape as ByName builds it (`segments` 0: the default); 0 for
    // shapes with none.
    static int RoundSegments(std::string_view kind, int segments);
};
