/*
 * Reorders a canvas's quads so that fewer texture switches are needed. Order cuts each graphic
 * into runs of one texture, gives each run a depth from the earlier runs it overlaps, then sorts
 * by depth and texture and appends the quads to the output. A coarse grid keeps the overlap search
 * local. The member vectors are scratch, refilled on each call to reuse their memory.
 */
#include "platform/ui/CanvasBatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderFrame.h"
#include "platform/render/Texture2D.h"

namespace {

constexpr float kCell = 64;  // pixels per side of the overlap grid's cells

bool Overlap(const Rect& a, const Rect& b) {
    // Strict comparisons: rectangles that merely share an edge do not overlap and may still be
    // reordered.
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

uint64_t TextureKey(const Texture2D* t) { return t ? t->uid() : 0; }

}  // namespace

void CanvasBatcher::Order(const std::vector<OverlayQuad>& quads, const std::vector<uint32_t>& graphicStarts,
                          std::vector<OverlayQuad>& out) {
    runs_.clear();
    // Split each graphic's quads into runs of one texture.
    for (size_t g = 0; g < graphicStarts.size(); ++g) {
        uint32_t end = g + 1 < graphicStarts.size() ? graphicStarts[g + 1] : static_cast<uint32_t>(quads.size());
        for (uint32_t i = graphicStarts[g]; i < end; ++i) {
            const OverlayQuad& q = quads[i];
            Rect r = Rect::MinMax(q.x0, q.y0, q.x1, q.y1);
            // A graphic's first quad opens a new run even if the texture continues, so bounds
            // never stretch across two graphics.
            if (i == graphicStarts[g] || runs_.back().texture != q.texture) {
                runs_.push_back({i, 1, q.texture, r, 0});
            } else {
                Run& run = runs_.back();
                ++run.count;
                run.bounds = Rect::MinMax(std::min(run.bounds.xMin(), r.xMin()), std::min(run.bounds.yMin(), r.yMin()),
                                          std::max(run.bounds.xMax(), r.xMax()), std::max(run.bounds.yMax(), r.yMax()));
            }
        }
    }
    if (runs_.empty()) {
        batches_ = 0;
        return;
    }
    // The depth of a run: one above every earlier run of another texture it overlaps, and
    // level with earlier runs of its own texture that it overlaps.
    float x0 = runs_[0].bounds.xMin(), y0 = runs_[0].bounds.yMin(), x1 = runs_[0].bounds.xMax(), y1 = runs_[0].bounds.yMax();
    for (const Run& r : runs_) {
        x0 = std::min(x0, r.bounds.xMin()), y0 = std::min(y0, r.bounds.yMin());
        x1 = std::max(x1, r.bounds.xMax()), y1 = std::max(y1, r.bounds.yMax());
    }
    // A span of 1000 pixels gives ceil(1000 / 64) = 16 columns of 62.5 pixels. Past 4096 pixels
    // the count stays at 64 and the cells grow instead.
    int cols = std::clamp(static_cast<int>(std::ceil((x1 - x0) / kCell)), 1, 64);
    int rows = std::clamp(static_cast<int>(std::ceil((y1 - y0) / kCell)), 1, 64);
    float cw = std::max((x1 - x0) / static_cast<float>(cols), 1.0f), ch = std::max((y1 - y0) / static_cast<float>(rows), 1.0f);
    if (cells_.size() < static_cast<size_t>(cols * rows)) cells_.resize(static_cast<size_t>(cols * rows));
    for (int i = 0; i < cols * rows; ++i) cells_[static_cast<size_t>(i)].clear();
    // seen_[j] holds the last run that was compared with run j. A pair sharing several cells is
    // thus tested once, and UINT32_MAX stands for no run yet.
    seen_.assign(runs_.size(), UINT32_MAX);
    auto cellRange = [&](const Rect& b, int& c0, int& c1, int& r0, int& r1) {
        c0 = std::clamp(static_cast<int>((b.xMin() - x0) / cw), 0, cols - 1);
        c1 = std::clamp(static_cast<int>((b.xMax() - x0) / cw), 0, cols - 1);
        r0 = std::clamp(static_cast<int>((b.yMin() - y0) / ch), 0, rows - 1);
        r1 = std::clamp(static_cast<int>((b.yMax() - y0) / ch), 0, rows - 1);
    };
    for (uint32_t i = 0; i < runs_.size(); ++i) {
        Run& run = runs_[i];
        int c0, c1, r0, r1;
        cellRange(run.bounds, c0, c1, r0, r1);
        int depth = 0;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                for (uint32_t j : cells_[static_cast<size_t>(r * cols + c)]) {
                    if (seen_[j] == i) continue;
                    seen_[j] = i;
                    const Run& other = runs_[j];
                    if (!Overlap(run.bounds, other.bounds)) continue;
                    // Two icons side by side, each with its own text on top: icons get depth 0,
                    // texts depth 1. They draw as icon, icon, text, text, which is 2 batches and
                    // not 4.
                    depth = std::max(depth, other.depth + (other.texture == run.texture ? 0 : 1));
                }
        run.depth = depth;
        // Entered only after its own search, so a run meets just the earlier ones, whose depths
        // are final.
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) cells_[static_cast<size_t>(r * cols + c)].push_back(i);
    }
    order_.resize(runs_.size());
    for (uint32_t i = 0; i < runs_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        const Run& ra = runs_[a];
        const Run& rb = runs_[b];
        if (ra.depth != rb.depth) return ra.depth < rb.depth;
        // Runs of equal depth and different textures cannot overlap, so swapping them is harmless.
        // Those of one texture may, and the stable sort keeps their order.
        return TextureKey(ra.texture) < TextureKey(rb.texture);
    });
    batches_ = 0;
    const Texture2D* last = nullptr;
    for (size_t k = 0; k < order_.size(); ++k) {
        const Run& r = runs_[order_[k]];
        // Counted on the sorted order, so a batch can go on from one depth into the next.
        if (k == 0 || r.texture != last) ++batches_;
        last = r.texture;
        out.insert(out.end(), quads.begin() + r.first, quads.begin() + r.first + r.count);
    }
}
