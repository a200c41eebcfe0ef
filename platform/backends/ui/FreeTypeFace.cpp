// FreeType backend of FontFace.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/FontFace.h"

namespace {

// Each object owns its own FreeType library, face and stroker, and Open must succeed before the
// other calls. The methods share the face's current size and its single glyph slot, so each load
// replaces the glyph loaded before it and calls on one object must not overlap.
class FreeTypeFace final : public FontFace {
public:
    // The stroker and the face were made from the library, so they are released before it. The
    // null checks cover an Open that stopped halfway.
    ~FreeTypeFace() override {
        if (stroker_) FT_Stroker_Done(stroker_);
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }

    bool Open(const std::string& file, int index, std::string& error) {
        if (FT_Init_FreeType(&library_) != 0) {
            error = "the font library cannot start";
            return false;
        }
        if (FT_New_Face(library_, file.c_str(), index, &face_) != 0) {
            error = "cannot open font file " + file;
            return false;
        }
        if (!FT_IS_SCALABLE(face_)) {
            error = "font file " + file + " has no scalable outlines";
            return false;
        }
        FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
        FT_Stroker_New(library_, &stroker_);
        return true;
    }

    Metrics SizeMetrics(int pixelSize) override {
        SetSize(pixelSize);
        const FT_Size_Metrics& m = face_->size->metrics;
        // Scaled design values: unhinted, so text measures the same at every size.
        float scale = static_cast<float>(pixelSize) / static_cast<float>(face_->units_per_EM);
        Metrics out;
        out.ascender = static_cast<float>(face_->ascender) * scale;
        out.descender = static_cast<float>(face_->descender) * scale;
        out.lineHeight = static_cast<float>(face_->height) * scale;
        // Size metrics are 26.6 fixed point, so 1280 means 20 pixels; they serve only when the
        // font gives no line height.
        if (out.lineHeight <= 0) out.lineHeight = static_cast<float>(m.height) / 64.0f;
        return out;
    }

    uint32_t GlyphIndex(char32_t c) override { return FT_Get_Char_Index(face_, static_cast<FT_ULong>(c)); }

    float Advance(uint32_t glyph, int pixelSize, bool bold) override {
        SetSize(pixelSize);
        if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return 0;
        // The linear advance is in 16.16 pixels: 655360 is 10. Bold adds the width Render gains;
        // at 24 pixels that is 24 * 64 / 24 = 64, one pixel.
        float adv = static_cast<float>(face_->glyph->linearHoriAdvance) / 65536.0f;
        return bold ? adv + Embolden(pixelSize) / 64.0f : adv;
    }

    // On failure out stays empty, because it is cleared first and filled only after the last step
    // that can fail.
    bool Render(uint32_t glyph, int pixelSize, bool bold, float strokePx, GlyphBitmap& out) override {
        SetSize(pixelSize);
        out = {};
        if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return false;
        FT_GlyphSlot slot = face_->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
        if (bold) FT_Outline_EmboldenXY(&slot->outline, Embolden(pixelSize), Embolden(pixelSize) / 2);
        FT_Glyph g = nullptr;
        // Copies the outline, already thickened if bold, out of the slot into a glyph owned here,
        // so each later exit must free it.
        if (FT_Get_Glyph(slot, &g) != 0) return false;
        if (strokePx > 0) {
            FT_Stroker_Set(stroker_, static_cast<FT_Fixed>(std::lround(strokePx * 64.0f)), FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            // Replaces g with its outer border, grown by strokePx on each side, and frees the
            // unstroked glyph.
            if (FT_Glyph_StrokeBorder(&g, stroker_, 0, 1) != 0) {
                FT_Done_Glyph(g);
                return false;
            }
        }
        // Swaps the outline glyph for a bitmap glyph, which is what makes the cast below valid.
        if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
            FT_Done_Glyph(g);
            return false;
        }
        auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
        const FT_Bitmap& b = bg->bitmap;
        out.width = static_cast<int>(b.width);
        out.height = static_cast<int>(b.rows);
        out.left = bg->left;
        out.top = bg->top;
        out.alpha.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
        // Rows are copied one by one because pitch, the byte step between rows, can exceed the
        // width, while alpha is packed tightly.
        for (int y = 0; y < out.height; ++y)
            std::memcpy(&out.alpha[static_cast<size_t>(y) * static_cast<size_t>(out.width)],
                        b.buffer + static_cast<ptrdiff_t>(y) * b.pitch, static_cast<size_t>(out.width));
        FT_Done_Glyph(g);
        return true;
    }

private:
    void SetSize(int pixelSize) {
        if (pixelSize == size_) return;
        // Zero or less is clamped to 1, while size_ keeps the raw request so that repeating it
        // still returns early.
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(std::max(pixelSize, 1)));
        size_ = pixelSize;
    }
    // Strength of the bold thickening in 26.6 pixels.
    static FT_Pos Embolden(int pixelSize) { return static_cast<FT_Pos>(std::max(1, pixelSize * 64 / 24)); }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    FT_Stroker stroker_ = nullptr;
    int size_ = -1;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const std::string& file, int faceIndex, std::string& error) {
    auto face = std::make_unique<FreeTypeFace>();
    // A face that failed to open is destroyed here, which frees whatever Open had already made.
    if (!face->Open(file, faceIndex, error)) return nullptr;
    return face;
}
