#pragma once
#include <cstdint>
#include <vector>

struct RenderFrame;

namespace cargen {

// Draws the opaque meshes of a RenderFrame on the CPU with the game's lighting (sky and
// ground ambient plus one sun, faceted normals, unlit materials as they are). The
// pictures fall back to it when no OpenGL context can be made, so a build without
// graphics still gets the same pictures, give or take edge pixels.
struct SoftRasterizer {
    // RGBA8 rows top to bottom, like a screenshot.
    static void Draw(const RenderFrame& frame, std::vector<uint8_t>& rgba);
};

}  // namespace cargen
