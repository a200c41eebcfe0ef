#pragma once
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Texture2D.h"

// A software driver compiles each combination of shader, blending, depth and sampler state
// when it is first drawn: several milliseconds each. These are tiny frames of every kind
// the game draws; drawing them ahead moves all of that out of the game's frames. The first
// part holds what the first screen draws (the home screen and the loading screen are
// overlay only: the 3D view under them is covered) and is drawn before the first frame;
// the others follow one a frame, while the home or the loading screen shows. A part is
// one or two of the driver's compiles, so none of those frames stalls.
class GlWarmUp {
public:
    enum Part { FirstScreen, Sky, ShadowedMeshes, FlatMeshes, SmoothMeshes, UnlitMeshes, BannerMeshes, Effects, kParts };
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
