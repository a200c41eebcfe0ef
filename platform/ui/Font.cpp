/*
 * Puts caches in front of a font face, so that each line height, glyph index and advance is asked
 * for once and then looked up. Rendering goes straight through to the face, since GlyphAtlas keeps
 * the drawn glyphs.
 */
#include "platform/ui/Font.h"

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/ui/UiModule.h"

namespace {
// Counts up for each font made, so cache keys can name a font without holding its pointer.
uint32_t g_nextFontUid = 1;
}

Font::Font(std::unique_ptr<FontFace> face) : face_(std::move(face)), uid_(g_nextFontUid++) {}
Font::~Font() = default;

FontFace::Metrics Font::Metrics(int pixelSize) {
    auto it = metrics_.find(pixelSize);
    if (it != metrics_.end()) return it->second;
    return metrics_[pixelSize] = face_->SizeMetrics(pixelSize);
}

uint32_t Font::GlyphIndex(char32_t c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    // A 0 for a missing character is cached too.
    return glyphs_[c] = face_->GlyphIndex(c);
}

float Font::Advance(uint32_t glyph, int pixelSize, bool bold) {
    // The glyph fills the low 32 bits, bold is bit 32 and the size starts at bit 33.
    uint64_t key = (static_cast<uint64_t>(pixelSize) << 33) | (static_cast<uint64_t>(bold) << 32) | glyph;
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    return advances_[key] = face_->Advance(glyph, pixelSize, bold);
}

bool Font::Render(uint32_t glyph, int pixelSize, bool bold, float strokePx, GlyphBitmap& out) {
    return face_->Render(glyph, pixelSize, bold, strokePx, out);
}

std::string Font::DefaultFontFile() {
    const char* env = std::getenv("LINERACER_FONT");
    if (env && *env) return env;
    return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

Font* Font::Default() {
    UiModule* ui = UiModule::Current();
    return ui ? ui->defaultFont() : nullptr;
}
