#pragma once
#include <cstdint>
#include <unordered_map>

#include "platform/ui/TextureAtlas.h"

class Font;
class Texture2D;

// Glyph images at the pixel sizes the texts are shown at, packed into shared pages. A
// glyph is drawn once per size and style; when the pages are full the atlas is emptied
// and `generation` changes so texts rebuild their quads.
class GlyphAtlas {
public:
    struct Entry {
        const Texture2D* texture = nullptr;  // null: nothing to draw (a space)
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int width = 0, height = 0, left = 0, top = 0;  // pixels from the pen, top up
    };

    GlyphAtlas();
    Entry Get(Font& font, uint32_t glyph, int pixelSize, bool bold, float strokePx);
    uint64_t generation() const { return generation_; }
    // Glyph images drawn so far; a flat figure means nothing is re-rasterised.
    int rasterized() const { return rasterized_; }
    int pageCount() const { return atlas_.pageCount(); }
    void Clear();

private:
    struct Key {
        uint32_t font, glyph;
        int16_t size, stroke;  // stroke in quarter pixels
        bool bold;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint64_t h = (static_cast<uint64_t>(k.font) << 40) ^ (static_cast<uint64_t>(k.glyph) << 16) ^
                         (static_cast<uint64_t>(static_cast<uint16_t>(k.size)) << 4) ^
                         (static_cast<uint64_t>(static_cast<uint16_t>(k.stroke)) << 24) ^ (k.bold ? 1u : 0u);
            return std::hash<uint64_t>()(h);
        }
    };
    TextureAtlas atlas_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    uint64_t generation_ = 1;
    int rasterized_ = 0;
};
