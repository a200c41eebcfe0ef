#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct OverlayQuad;

// Tells which overlay quads hide what lies under them completely (a banner, the solid middle
// of a button), so the renderer can keep the 3D scene from shading pixels the overlay paints
// over anyway. Answers are kept per texture version and texel rectangle: a still UI costs a
// lookup per quad.
class OverlayOpacity {
public:
    // True when every pixel `q` draws is fully opaque: no transparency in its colour, and
    // plain colour or only opaque texels under its bilinear taps. A quad drawn smaller than
    // its texels is never opaque (the mip levels below mix in texels outside its rectangle),
    // nor is one whose texture has no texels in memory.
    bool IsOpaque(const OverlayQuad& q);

    size_t cachedRegions() const { return cache_.size(); }

private:
    struct Key {
        uint64_t uid = 0, version = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // texels the quad's samples read, inclusive
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    static constexpr size_t kMaxRegions = 4096;  // a glyph page that keeps changing must not grow it without end
    std::unordered_map<Key, bool, KeyHash> cache_;
};
