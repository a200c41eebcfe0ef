#pragma once
#include <functional>

#include "platform/render/RenderFrame.h"

class Scene;

// Fills a frame from the scene's render lists (no GL); `frame` is reused to avoid
// allocations. The real renderer draws what it gathers; tests read it directly.
struct RenderFrameBuilder {
    static void Build(Scene& scene, int width, int height, RenderFrame& frame);
    // Extra screen-space content (the UI canvases): run after the 3D lists, in the order
    // added, each appending OverlayQuads. Register once per process.
    using OverlayHook = std::function<void(Scene&, RenderFrame&)>;
    static void AddOverlayHook(OverlayHook hook);
};
