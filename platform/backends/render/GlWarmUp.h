#pragma once
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Texture2D.h"

// A software driver compiles each combination of shader, blending, depth and sampler state
// when it is first drawn: tens of milliseconds each. This is one tiny frame of every kind
// the game draws; drawing it while loading moves all of that out of the game's frames.
class GlWarmUp {
public:
    GlWarmUp();
    GlWarmUp(const GlWarmUp&) = delete;
    GlWarmUp& operator=(const GlWarmUp&) = delete;

    const RenderFrame& frame() const { return frame_; }

private:
    Mesh box_;
    Texture2D plain_{2, 2}, tiled_{4, 4}, sprite_{4, 4}, glyphs_{4, 4};
    Material flat_{"warm flat"}, smooth_{"warm smooth"}, unlit_{"warm unlit"}, glass_{"warm glass", {1, 1, 1, 0.5f}};
    RenderFrame frame_;
};
