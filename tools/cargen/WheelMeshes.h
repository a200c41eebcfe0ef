#pragma once
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace cargen {

// Tyres and rims shared by every car, built at unit size: the axle runs along X, the
// tread has radius 1 and width 1 (x from -0.5 to 0.5), the outer face looks along +X.
// A wheel object scales them by (width, radius, radius).
struct WheelMeshes {
    static const std::vector<std::string>& TyreKinds();  // "road", "slick", "offroad"
    static const std::vector<std::string>& RimStyles();  // "hubcap", "spoke5", ...
    // Empty mesh for an unknown name.
    static Mesh Tyre(const std::string& kind);
    static Mesh Rim(const std::string& style);
};

}  // namespace cargen
