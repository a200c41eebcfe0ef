#pragma once
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/render/Mesh.h"

// Extrudes a cross-section along a line: roads, kerbs, rails. The profile is given in the
// line's frame (x to the right of travel, y up), as an open polyline from left to right.
struct RibbonMesh {
    // A flat road `width` wide with `thickness` sides and bottom (thickness 0: top only).
    static std::vector<Vector2> RoadProfile(float width, float thickness);

    // `line` needs at least two points; `up` tilts the profile (banking) and may be empty
    // (world up everywhere) or hold one vector per point. V runs in metres / uvLength.
    static Mesh Extrude(const std::vector<Vector3>& line, const std::vector<Vector2>& profile,
                        const std::vector<Vector3>& up = {}, float uvLength = 10.0f);
};
