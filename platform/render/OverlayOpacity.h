#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct OverlayQuad;
class Texture2D;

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

    // Screen rectangle (pixels, like the quad's) inside a quad that is not opaque as a whole,
    // where every pixel it draws still is: the solid middle of a round button or a rounded
    // panel. Every mip level the quad's scale may sample is taken into account. False when
    // there is none worth masking.
    // Finding that rectangle reads the quad's texels once (the answer is kept), at most
    // kTexelsPerFrame of them a frame past the first search: a screen of new pictures is
    // taken over a few frames rather than in one long one.
    bool OpaqueInside(const OverlayQuad& q, float& x0, float& y0, float& x1, float& y1);
    // Starts a frame's budget of texels to search.
    void NewFrame() { texelsSearched_ = 0; }
    static constexpr long kTexelsPerFrame = 1 << 16;

    size_t cachedRegions() const { return cache_.size() + inside_.size(); }

private:
    struct Key {
        uint64_t uid = 0, version = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // texels the quad's samples read, inclusive
        int levels = 0;                      // mip levels below the first one it may sample
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    // Where the samples are opaque, in texel coordinates of the first level (x = u * width,
    // y = v * height); empty when x0 > x1.
    struct Region {
        float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    };
    static Key TexelsRead(const OverlayQuad& q, const Texture2D& t);
    static void ClampToTexture(Key& k, int width, int height);
    static Region FindOpaqueRegion(const Key& k, int width, const uint8_t* texels);

    static constexpr size_t kMaxRegions = 4096;  // a glyph page that keeps changing must not grow it without end
    std::unordered_map<Key, bool, KeyHash> cache_;
    std::unordered_map<Key, Region, KeyHash> inside_;
    long texelsSearched_ = 0;
};
