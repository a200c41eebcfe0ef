#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Asset.h"
#include "platform/ui/FontFace.h"

// A font for texts: measures and draws glyphs at pixel sizes. Loaded by path from the
// assets (".ttf", ".ttc", ".otf") or the engine's default font, WenQuanYi Micro Hei,
// which covers Latin and Chinese.
class Font final : public Asset {
public:
    explicit Font(std::unique_ptr<FontFace> face);
    ~Font() override;

    FontFace::Metrics Metrics(int pixelSize);
    uint32_t GlyphIndex(char32_t c);
    // Horizontal advance in pixels (fractional; text is laid out unhinted).
    float Advance(uint32_t glyph, int pixelSize, bool bold);
    bool Render(uint32_t glyph, int pixelSize, bool bold, float strokePx, GlyphBitmap& out);
    uint32_t uid() const { return uid_; }

    // The engine's default font; null (reported once) when the font file is missing.
    static Font* Default();
    // Where the default font is read from: $LINERACER_FONT, else the Debian package's file.
    static std::string DefaultFontFile();

private:
    std::unique_ptr<FontFace> face_;
    uint32_t uid_;
    std::unordered_map<char32_t, uint32_t> glyphs_;
    std::unordered_map<uint64_t, float> advances_;
    std::unordered_map<int, FontFace::Metrics> metrics_;
};
