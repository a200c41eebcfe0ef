#include "platform/render/OverlayOpacity.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/render/RenderFrame.h"
#include "platform/render/Texture2D.h"

size_t OverlayOpacity::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.uid * 0x9E3779B97F4A7C15ull ^ k.version;
    for (const int v : {k.x0, k.y0, k.x1, k.y1}) h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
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
    // Bilinear filtering reads the two texels whose centres surround each sample point
    // (nearest filtering one of them): texel centres sit at i + 0.5.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    Key k{t->uid(),
          t->version(),
          static_cast<int>(std::floor(uMin * fw - 0.5f)),
          static_cast<int>(std::floor(vMin * fh - 0.5f)),
          static_cast<int>(std::ceil(uMax * fw - 0.5f)),
          static_cast<int>(std::ceil(vMax * fh - 0.5f))};
    // A repeating texture wraps past its edge to texels on the other side.
    if (t->repeat && (k.x0 < 0 || k.y0 < 0 || k.x1 >= w || k.y1 >= h)) return false;
    k.x0 = std::clamp(k.x0, 0, w - 1);
    k.x1 = std::clamp(k.x1, 0, w - 1);
    k.y0 = std::clamp(k.y0, 0, h - 1);
    k.y1 = std::clamp(k.y1, 0, h - 1);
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
