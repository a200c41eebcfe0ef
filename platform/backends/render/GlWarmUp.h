#pragma once
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Texture2D.h"

// A software driver compiles each combination of shader, blending, depth and sampler state
// when it is first drawn: tens of milliseconds each. These are tiny frames of every kind
// the game draws; drawing them while loading moves all of that out of the game's frames.
// The first part holds what a menu screen draws and is drawn before the first frame; the
// rest (blended meshes, particles) only races need, so it waits until the first frame is
// on screen.
class GlWarmUp {
public:
    enum class Part { FirstScreen, Rest };
    explicit GlWarmUp(Part part);
    GlWarmUp(const GlWarmUp&) = delete;
    GlWarmUp& operator=(const GlWarmUp&) = delete;

    const RenderFrame& frame() const { return frame_; }

private:
    Mesh box_;
    Texture2D plain_{2, 2}, tiled_{4, 4}, sprite_{4, 4}, glyphs_{4, 4};
    // The kinds of material the game draws: each takes its own mesh shader variant.
    Material flat_{"warm flat"}, smooth_{"warm smooth"}, unlit_{"warm unlit"}, banner_{"warm banner"},
        glass_{"warm glass", {1, 1, 1, 0.5f}};
    RenderFrame frame_;
};
