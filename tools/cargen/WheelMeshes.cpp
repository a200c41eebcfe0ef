#include "tools/cargen/WheelMeshes.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "tools/cargen/MeshBuilder.h"

namespace cargen {

namespace {

const Color kDark{0.32f, 0.32f, 0.34f, 1};    // shadowed back of a rim
const Color kDarker{0.18f, 0.18f, 0.2f, 1};  // bolt holes, grooves

// A radial bar at angle `deg` (0 = forward, 90 = up) from r0 to r1.
void Spoke(MeshBuilder& mb, float x, float deg, float r0, float r1, float width, float depth, float twist = 0,
           Color tint = Color::white()) {
    float a = deg * Mathf::Deg2Rad, rm = (r0 + r1) * 0.5f;
    Quaternion q = Quaternion::AngleAxis(90 - deg, Vector3::right()) * Quaternion::AngleAxis(twist, Vector3::up());
    mb.Box({x, std::sin(a) * rm, std::cos(a) * rm}, {depth, r1 - r0, width}, tint, q);
}

// Barrel lip and dark back plate every spoked rim stands on.
void RimBase(MeshBuilder& mb, float plateRadius) {
    mb.Lathe({{0.30f, 0.0f}, {0.30f, plateRadius}, {0.34f, plateRadius}, {0.34f, 0.0f}}, {}, 16, kDark);
    mb.Lathe({{0.33f, 0.5f}, {0.33f, 0.63f}, {0.45f, 0.63f}, {0.45f, 0.55f}, {0.40f, 0.52f}, {0.33f, 0.5f}}, {}, 16);
}

void Hub(MeshBuilder& mb, float radius, float x) {
    mb.Lathe({{0.34f, 0.0f}, {0.34f, radius}, {x - 0.02f, radius}, {x, radius * 0.6f}, {x, 0.0f}}, {}, 10);
}

}  // namespace

const std::vector<std::string>& WheelMeshes::TyreKinds() {
    static const std::vector<std::string> kinds = {"road", "slick", "offroad"};
    return kinds;
}

const std::vector<std::string>& WheelMeshes::RimStyles() {
    static const std::vector<std::string> styles = {"hubcap", "spoke5", "spoke10", "turbine", "beadlock", "aero", "tri"};
    return styles;
}

Mesh WheelMeshes::Tyre(const std::string& kind) {
    MeshBuilder mb;
    if (kind == "road") {
        mb.Lathe({{-0.5f, 0}, {-0.5f, 0.86f}, {-0.38f, 1}, {0.38f, 1}, {0.5f, 0.86f}, {0.5f, 0.66f}, {0.36f, 0.62f}, {0.36f, 0}},
                 {}, 18);
    } else if (kind == "slick") {
        mb.Lathe({{-0.5f, 0}, {-0.5f, 0.9f}, {-0.45f, 1}, {0.45f, 1}, {0.5f, 0.9f}, {0.5f, 0.66f}, {0.36f, 0.62f}, {0.36f, 0}},
                 {}, 20);
    } else if (kind == "offroad") {
        mb.Lathe({{-0.5f, 0}, {-0.5f, 0.78f}, {-0.4f, 0.9f}, {0.4f, 0.9f}, {0.5f, 0.78f}, {0.5f, 0.64f}, {0.36f, 0.62f}, {0.36f, 0}},
                 {}, 16);
        // Chunky tread blocks, staggered left and right; their tops make the radius of 1.
        for (int i = 0; i < 16; ++i) {
            float deg = 22.5f * static_cast<float>(i);
            float x = i % 2 ? 0.2f : -0.2f;
            Spoke(mb, x, deg, 0.86f, 1.0f, 0.26f, 0.48f);
        }
    } else {
        return Mesh();
    }
    return mb.Build("tyre_" + kind);
}

Mesh WheelMeshes::Rim(const std::string& style) {
    MeshBuilder mb;
    if (style == "hubcap") {
        // A shiny domed cap with a ring of dark vents.
        mb.Lathe({{0.30f, 0}, {0.30f, 0.6f}, {0.42f, 0.6f}, {0.46f, 0.46f}, {0.49f, 0.22f}, {0.5f, 0}}, {}, 16);
        for (int i = 0; i < 8; ++i) Spoke(mb, 0.465f, 45.0f * static_cast<float>(i), 0.3f, 0.4f, 0.07f, 0.03f, 0, kDarker);
    } else if (style == "spoke5") {
        RimBase(mb, 0.52f);
        for (int i = 0; i < 5; ++i) Spoke(mb, 0.40f, 90.0f + 72.0f * static_cast<float>(i), 0.1f, 0.55f, 0.13f, 0.07f);
        Hub(mb, 0.15f, 0.46f);
    } else if (style == "spoke10") {
        RimBase(mb, 0.52f);
        for (int i = 0; i < 10; ++i) Spoke(mb, 0.40f, 90.0f + 36.0f * static_cast<float>(i), 0.1f, 0.55f, 0.06f, 0.06f);
        Hub(mb, 0.13f, 0.45f);
    } else if (style == "turbine") {
        RimBase(mb, 0.52f);
        for (int i = 0; i < 9; ++i) Spoke(mb, 0.40f, 40.0f * static_cast<float>(i), 0.14f, 0.55f, 0.15f, 0.05f, 32);
        Hub(mb, 0.16f, 0.47f);
    } else if (style == "beadlock") {
        // Deep dish with a bolted outer ring, for the off-roaders.
        mb.Lathe({{0.30f, 0}, {0.30f, 0.6f}, {0.44f, 0.6f}, {0.44f, 0.5f}, {0.36f, 0.48f}, {0.36f, 0}}, {}, 14, kDark);
        for (int i = 0; i < 12; ++i) Spoke(mb, 0.455f, 30.0f * static_cast<float>(i), 0.52f, 0.57f, 0.05f, 0.03f, 0, kDarker);
        for (int i = 0; i < 6; ++i) Spoke(mb, 0.39f, 60.0f * static_cast<float>(i), 0.12f, 0.47f, 0.09f, 0.06f);
        Hub(mb, 0.16f, 0.48f);
    } else if (style == "aero") {
        // A flush disc that hides the wheel, with a dark ring and a bright cap.
        mb.Lathe({{0.30f, 0}, {0.30f, 0.64f}, {0.47f, 0.64f}, {0.48f, 0.5f}, {0.48f, 0}}, {}, 20);
        mb.Lathe({{0.48f, 0.4f}, {0.48f, 0.46f}, {0.49f, 0.46f}, {0.49f, 0.4f}, {0.48f, 0.4f}}, {}, 20, kDarker);
        Hub(mb, 0.12f, 0.51f);
    } else if (style == "tri") {
        // Three wide blades: the futuristic look.
        RimBase(mb, 0.52f);
        for (int i = 0; i < 3; ++i) Spoke(mb, 0.40f, 90.0f + 120.0f * static_cast<float>(i), 0.1f, 0.56f, 0.24f, 0.07f, 18);
        Hub(mb, 0.17f, 0.47f);
    } else {
        return Mesh();
    }
    return mb.Build("rim_" + style);
}

}  // namespace cargen
