#include "platform/render/OverlayOpacity.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/render/Texture2D.h"

namespace {

// Below this many pixels a side a mask rectangle costs more set-up than the shading it saves.
constexpr float kMinInside = 8;
// Pixel centres this close to the opaque region's edge are left to the scene: the sampler's
// own rounding of texel coordinates must not reach past it.
constexpr float kEdgeMargin = 0.05f;

// One axis of the screen rectangle whose samples fall in texel coordinates [lo, hi]; `a` and
// `b` are the quad's edges and `ta`, `tb` the texel coordinates there.
bool ScreenSpan(float a, float b, float ta, float tb, float lo, float hi, float& s0, float& s1) {
    s0 = std::min(a, b);
    s1 = std::max(a, b);
    if (ta != tb) {
        const float p = a + (lo - ta) * (b - a) / (tb - ta), r = a + (hi - ta) * (b - a) / (tb - ta);
        s0 = std::max(s0, std::min(p, r) + kEdgeMargin);
        s1 = std::min(s1, std::max(p, r) - kEdgeMargin);
    } else if (ta < lo || ta > hi) {
        return false;  // one stretched column of texels outside the region
    }
    return s1 - s0 >= kMinInside;
}

}  // namespace

size_t OverlayOpacity::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.uid * 0x9E3779B97F4A7C15ull ^ k.version;
    for (const int v : {k.x0, k.y0, k.x1, k.y1, k.levels}) h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    return static_cast<size_t>(h);
}

bool OverlayOpacity::IsOpaque(const OverlayQuad& q) {
    if (q.color.a < 1.0f) return false;
    const Texture2D* t = q.texture;
    if (!t) return true;
    if (t->width() <= 0 || t->height() <= 0) return false;
    const int w = t->width(), h = t->height();
    const float uMin = std::min(q.u0, q.u1), uMax = std::max(q.u0, q.u1);
    const float vMin = std::min(q.v0, q.v1), vMax = std::max(q.v0, q.v1);
    if (t->smooth && t->mipmaps &&
        (std::abs(q.x1 - q.x0) < (uMax - uMin) * static_cast<float>(w) ||
         std::abs(q.y1 - q.y0) < (vMax - vMin) * static_cast<float>(h)))
        return false;
    Key k = TexelsRead(q, *t);
    // A repeating texture wraps past its edge to texels on the other side.
    if (t->repeat && (k.x0 < 0 || k.y0 < 0 || k.x1 >= w || k.y1 >= h)) return false;
    ClampToTexture(k, w, h);
    if (auto it = cache_.find(k); it != cache_.end()) return it->second;
    // Texels let go after upload stay so: decoding the picture again in the draw would cost
    // a hitch and the memory its release saved. Such a quad is simply drawn over.
    if (!t->texelsAtHand()) return false;

    const std::vector<uint8_t>& px = t->pixels();
    bool opaque = px.size() >= static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    for (int y = k.y0; y <= k.y1 && opaque; ++y)
        for (int x = k.x0; x <= k.x1 && opaque; ++x) opaque = px[(static_cast<size_t>(y) * w + x) * 4 + 3] == 255;
    if (cache_.size() >= kMaxRegions) cache_.clear();
    cache_.emplace(k, opaque);
    return opaque;
}

bool OverlayOpacity::OpaqueInside(const OverlayQuad& q, float& x0, float& y0, float& x1, float& y1) {
    const Texture2D* t = q.texture;
    if (q.color.a < 1.0f || !t || t->format() != Texture2D::Format::Rgba8) return false;
    const int w = t->width(), h = t->height();
    if (w <= 0 || h <= 0) return false;
    const float qw = std::abs(q.x1 - q.x0), qh = std::abs(q.y1 - q.y0);
    if (qw < kMinInside || qh < kMinInside) return false;
    Key k = TexelsRead(q, *t);
    // Drawn smaller than its texels the quad samples coarser levels too, each texel of level
    // L the average of a 2^L square of the first level's.
    if (t->smooth && t->mipmaps) {
        const float rho = std::max(std::abs(q.u1 - q.u0) * static_cast<float>(w) / qw,
                                   std::abs(q.v1 - q.v0) * static_cast<float>(h) / qh);
        if (rho > 1) k.levels = static_cast<int>(std::ceil(std::log2(rho) + 0.01f));
        // Past a level whose size is not an exact halving its texels no longer line up.
        if (k.levels > 12 || w % (1 << k.levels) != 0 || h % (1 << k.levels) != 0) return false;
    }
    ClampToTexture(k, w, h);
    Region r;
    if (auto it = inside_.find(k); it != inside_.end()) {
        r = it->second;
    } else {
        if (!t->texelsAtHand()) return false;
        const long texels = static_cast<long>(k.x1 - k.x0 + 1) * static_cast<long>(k.y1 - k.y0 + 1);
        if (texelsSearched_ > 0 && texelsSearched_ + texels > kTexelsPerFrame) return false;  // a later frame's
        texelsSearched_ += texels;
        if (t->pixels().size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return false;
        r = FindOpaqueRegion(k, w, t->pixels().data());
        if (inside_.size() >= kMaxRegions) inside_.clear();
        inside_.emplace(k, r);
    }
    if (r.x0 > r.x1 || r.y0 > r.y1) return false;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The overlay's first row of vertices (y0) takes v1, as the renderer lays them out.
    return ScreenSpan(q.x0, q.x1, q.u0 * fw, q.u1 * fw, r.x0, r.x1, x0, x1) &&
           ScreenSpan(q.y0, q.y1, q.v1 * fh, q.v0 * fh, r.y0, r.y1, y0, y1);
}

OverlayOpacity::Key OverlayOpacity::TexelsRead(const OverlayQuad& q, const Texture2D& t) {
    // Bilinear filtering reads the two texels whose centres surround each sample point
    // (nearest filtering one of them): texel centres sit at i + 0.5.
    const float fw = static_cast<float>(t.width()), fh = static_cast<float>(t.height());
    const float uMin = std::min(q.u0, q.u1), uMax = std::max(q.u0, q.u1);
    const float vMin = std::min(q.v0, q.v1), vMax = std::max(q.v0, q.v1);
    return Key{t.uid(),
               t.version(),
               static_cast<int>(std::floor(uMin * fw - 0.5f)),
               static_cast<int>(std::floor(vMin * fh - 0.5f)),
               static_cast<int>(std::ceil(uMax * fw - 0.5f)),
               static_cast<int>(std::ceil(vMax * fh - 0.5f)),
               0};
}

void OverlayOpacity::ClampToTexture(Key& k, int width, int height) {
    k.x0 = std::clamp(k.x0, 0, width - 1);
    k.x1 = std::clamp(k.x1, 0, width - 1);
    k.y0 = std::clamp(k.y0, 0, height - 1);
    k.y1 = std::clamp(k.y1, 0, height - 1);
}

OverlayOpacity::Region OverlayOpacity::FindOpaqueRegion(const Key& k, int width, const uint8_t* texels) {
    // The largest block of opaque texels among those the quad reads (column heights per row,
    // then the widest span each height allows, with a stack).
    const int cols = k.x1 - k.x0 + 1;
    std::vector<int> up(static_cast<size_t>(cols), 0);
    std::vector<int> stack;
    long best = 0;
    int bx0 = 0, bx1 = -1, by0 = 0, by1 = -1;
    for (int y = k.y0; y <= k.y1; ++y) {
        for (int i = 0; i < cols; ++i) {
            const bool opaque = texels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(k.x0 + i)) * 4 + 3] == 255;
            up[static_cast<size_t>(i)] = opaque ? up[static_cast<size_t>(i)] + 1 : 0;
        }
        stack.clear();
        for (int i = 0; i <= cols; ++i) {
            const int hi = i < cols ? up[static_cast<size_t>(i)] : 0;
            while (!stack.empty() && up[static_cast<size_t>(stack.back())] >= hi) {
                const int tall = up[static_cast<size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = static_cast<long>(tall) * (i - left);
                if (area > best) best = area, bx0 = k.x0 + left, bx1 = k.x0 + i - 1, by0 = y - tall + 1, by1 = y;
            }
            stack.push_back(i);
        }
    }
    Region r;
    if (best == 0) return r;
    // Samples of level L read the two texels of that level around them; a texel of level L
    // is opaque when its whole square of first-level texels lies in the block.
    r = Region{-1e30f, -1e30f, 1e30f, 1e30f};
    for (int level = 0; level <= k.levels; ++level) {
        const int s = 1 << level;
        const float fs = static_cast<float>(s);
        const int ax = (bx0 + s - 1) / s, bx = (bx1 + 1) / s - 1, ay = (by0 + s - 1) / s, by = (by1 + 1) / s - 1;
        if (ax > bx || ay > by) return Region{};
        r.x0 = std::max(r.x0, fs * (static_cast<float>(ax) + 0.5f));
        r.x1 = std::min(r.x1, fs * (static_cast<float>(bx) + 0.5f));
        r.y0 = std::max(r.y0, fs * (static_cast<float>(ay) + 0.5f));
        r.y1 = std::min(r.y1, fs * (static_cast<float>(by) + 0.5f));
    }
    return r;
}
