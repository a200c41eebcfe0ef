#pragma once
#include <cstdint>
#include <vector>

#include "platform/ui/Rect.h"

struct OverlayQuad;
class Texture2D;

// Puts a canvas's quads into an order that draws with few texture switches: runs of
// quads (a graphic's quads of one texture) may move earlier past runs they do not overlap,
// so all runs of one texture at one "depth" draw as one batch. What overlaps keeps its
// order, so the picture is the same.
class CanvasBatcher {
public:
    // `quads` in drawing order; `runStarts` where each graphic's quads begin.
    void Order(const std::vector<OverlayQuad>& quads, const std::vector<uint32_t>& graphicStarts, std::vector<OverlayQuad>& out);
    // Texture switches of the last Order (the draw calls the renderer will make).
    int batches() const { return batches_; }

private:
    struct Run {
        uint32_t first, count;
        const Texture2D* texture;
        Rect bounds;
        int depth;
    };
    std::vector<Run> runs_;
    std::vector<uint32_t> order_;
    std::vector<std::vector<uint32_t>> cells_;
    std::vector<uint32_t> seen_;
    int batches_ = 0;
};
