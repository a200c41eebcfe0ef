#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "tools/cargen/MeshBuilder.h"

namespace cargen {

// What a piece of a car is made of. Only Paint is recoloured by the game, so every painted
// piece goes into that one mesh; the others keep fixed colours.
enum class Part { Paint, Glass, Trim, Chrome, HeadLight, TailLight, Glow, Decal, Count };

struct WheelPlan {
    Vector3 position;     // axle centre, model metres
    float radius = 0.36f;
    float width = 0.28f;
    std::string tyre;     // "road", "slick", "offroad"
    std::string rim;      // one of WheelMeshes::RimStyles()
    std::string rimMaterial;  // "RimSilver", "RimDark", "RimGold", "RimWhite", "RimBlack"
};

// A car as built: one mesh per part, the wheels and the exhaust outlet.
struct CarModel {
    std::array<MeshBuilder, static_cast<size_t>(Part::Count)> parts;
    std::vector<WheelPlan> wheels;
    Vector3 exhaust{0.4f, 0.3f, -1.9f};  // where the smoke leaves, pointing backwards
    Color glow{0.24f, 0.95f, 1.0f, 1};  // colour of the Glow strips (unlit)

    MeshBuilder& operator[](Part p) { return parts[static_cast<size_t>(p)]; }
    const MeshBuilder& operator[](Part p) const { return parts[static_cast<size_t>(p)]; }
};

}  // namespace cargen
