#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An 8-bit coverage image of one glyph; `left` and `top` place it from the pen position
// (top counts up from the baseline).
struct GlyphBitmap {
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<uint8_t> alpha;
};

// One face of a font file, behind the font library (FreeType in the backend). All sizes
// are pixels.
class FontFace {
public:
    struct Metrics {
        float ascender = 0, descender = 0, lineHeight = 0;  // descender is negative
    };
    virtual ~FontFace() = default;
    virtual Metrics SizeMetrics(int pixelSize) = 0;
    // 0 when the face has no glyph for the character.
    virtual uint32_t GlyphIndex(char32_t c) = 0;
    virtual float Advance(uint32_t glyph, int pixelSize, bool bold) = 0;
    // Renders the glyph, thickened for bold, grown by `strokePx` for an outline.
    virtual bool Render(uint32_t glyph, int pixelSize, bool bold, float strokePx, GlyphBitmap& out) = 0;

    // Opens a font file (".ttf", ".ttc", ".otf"); null with a reason in `error`.
    static std::unique_ptr<FontFace> Open(const std::string& file, int faceIndex, std::string& error);
};
