/*
 * Draws each glyph once per font, size, weight and outline, packs it into shared texture pages and
 * returns where it lies. When the pages are full everything is dropped and the generation goes up,
 * so entries fetched earlier must be fetched again.
 */
#include "platform/ui/GlyphAtlas.h"

#include <cmath>

#include "platform/render/Texture2D.h"
#include "platform/ui/Font.h"

namespace {
constexpr int kPageSize = 1024;
constexpr int kMaxPages = 4;
}  // namespace

// Coverage only, drawn as white with that alpha, so tinting keeps clean edges.
// Glyphs are rasterised at the size they show: no mip chain.
GlyphAtlas::GlyphAtlas() : atlas_(kPageSize, 1, kMaxPages, 0xFFFFFF00u) {
    atlas_.mipmaps = false;
    atlas_.coverageOnly = true;
}

void GlyphAtlas::Clear() {
    atlas_.Clear();
    entries_.clear();
    ++generation_;
}

GlyphAtlas::Entry GlyphAtlas::Get(Font& font, uint32_t glyph, int pixelSize, bool bold, float strokePx) {
    // Outlines are rounded to quarter pixels: 1.3 gives 5 and is drawn as 1.25, so close widths
    // share one entry.
    Key key{font.uid(), glyph, static_cast<int16_t>(pixelSize), static_cast<int16_t>(std::lround(strokePx * 4)), bold};
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->second;

    Entry e;
    GlyphBitmap bmp;
    if (font.Render(glyph, pixelSize, bold, key.stroke / 4.0f, bmp) && bmp.width > 0 && bmp.height > 0) {
        ++rasterized_;
        TextureAtlas::Slot slot;
        if (!atlas_.Allocate(bmp.width, bmp.height, slot)) {
            Clear();  // texts see the new generation and rebuild
            // A glyph that does not fit even in an emptied atlas is stored as an empty entry and
            // not tried again.
            if (!atlas_.Allocate(bmp.width, bmp.height, slot)) return entries_[key] = e;
            key = Key{font.uid(), glyph, static_cast<int16_t>(pixelSize), key.stroke, bold};
        }
        bmp.alpha.resize(static_cast<size_t>(bmp.width) * static_cast<size_t>(bmp.height), 0);
        TextureAtlas::Write(slot, bmp.width, bmp.height, bmp.alpha.data());
        // A slot at x 256 and 32 wide gives u0 = 0.25 and u1 = 0.28125.
        float inv = 1.0f / static_cast<float>(kPageSize);
        e.texture = slot.texture;
        e.u0 = static_cast<float>(slot.x) * inv;
        e.v0 = static_cast<float>(slot.y) * inv;
        e.u1 = static_cast<float>(slot.x + bmp.width) * inv;
        e.v1 = static_cast<float>(slot.y + bmp.height) * inv;
        e.width = bmp.width;
        e.height = bmp.height;
        e.left = bmp.left;
        e.top = bmp.top;
    }
    // Glyphs without pixels, such as a space, are stored too.
    return entries_[key] = e;
}
