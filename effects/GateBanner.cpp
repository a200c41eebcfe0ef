/*
 * Looks up the banner's word and draws its glyphs into a texture that both text faces share
 * through one material. Start subscribes to the text event, the first Update paints and then
 * disables the component, and later repaints come through UpdateText. Paint keeps the last word,
 * so an event that leaves the word unchanged costs no drawing. Where no frames are drawn, Start
 * neither subscribes nor leaves Update enabled.
 */
#include "effects/GateBanner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/EventCenter.h"
#include "localization/I18N.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Font.h"
#include "platform/ui/Utf8.h"
#include "platform/core/Engine.h"

using Script::Localization::I18N;

REGISTER_COMPONENT(GateBanner, "GateBanner") {
    r.Field("key", &GateBanner::key).Field("background", &GateBanner::background).Field("letters", &GateBanner::letters);
}

namespace {
// The banner is about eleven times as wide as it is tall.
constexpr int kWidth = 1024;
constexpr int kHeight = 96;
constexpr int kLetterPx = 70;
constexpr const char* kFaces[] = {"TextFront", "TextBack"};

// An alpha of 0 gives `under` and 1 gives `over`; the result is opaque whatever alpha the two
// colours have.
Color Mix(Color under, Color over, float alpha) {
    return {under.r + (over.r - under.r) * alpha, under.g + (over.g - under.g) * alpha,
            under.b + (over.b - under.b) * alpha, 1};
}
}  // namespace

void GateBanner::Start() {
    if (!Engine::FramesDrawn()) {
        SetEnabled(false);
        return;
    }
    EventCenter::AddListener(EventTypeGame::UpdateText, this, &GateBanner::UpdateText);
    subscribed_ = true;
}

void GateBanner::Update() {
    // The dictionary is loaded by the race's interface once everything has started.
    Paint();
    SetEnabled(false);
}

void GateBanner::OnDestroy() {
    // Start may have returned before subscribing, so there may be no listener to remove.
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::UpdateText, this, &GateBanner::UpdateText);
    subscribed_ = false;
}

void GateBanner::UpdateText(EventPayload) { Paint(); }

void GateBanner::Paint() {
    // The race's interface loads the dictionary as it starts; a track shown without it
    // (previews, checks) loads it here.
    if (I18N::dictionary().empty()) I18N::I18NUpdate();
    const std::optional<std::string> text = I18N::GetInst()->GetValue(key);
    if (!text) {
        Debug::LogError("GateBanner on " + transform()->HierarchyPath() + ": no text for \"" + key + "\"");
        return;
    }
    Font* font = Font::Default();
    if (!font) return;
    // The texture is tested as well because word_ starts empty: an empty first word would
    // otherwise count as already painted.
    if (*text == word_ && texture_) return;
    word_ = *text;

    // A new picture starts as the background; a repainted one is cleared back to it.
    if (!texture_) {
        texture_ = std::make_unique<Texture2D>(kWidth, kHeight, background);
    } else {
        // Cleared in place, not replaced: the material is given this texture only once, when it is
        // made.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) texture_->SetPixel(x, y, background);
    }

    // Wide letter spacing reads better from far down the road.
    const std::u32string chars = Utf8::Decode(word_);
    const float spacing = kLetterPx * 0.18f;
    float width = 0;
    std::vector<uint32_t> glyphs;
    for (char32_t c : chars) {
        glyphs.push_back(font->GlyphIndex(c));
        width += font->Advance(glyphs.back(), kLetterPx, true) + spacing;
    }
    // The loop adds a gap after the last letter too, 12.6 pixels at this size, which would push
    // the word left of centre.
    width -= spacing;
    const FontFace::Metrics m = font->Metrics(kLetterPx);
    // A word 400 pixels wide starts at 312. One wider than the texture starts at 0 and loses its
    // end to the bounds check below.
    float pen = std::max(0.0f, 0.5f * (kWidth - width));
    // Rows count downwards and the descender is taken as negative. An ascender of 56 and a
    // descender of -14 put the baseline at 69, so the letters span rows 13 to 83 with 13 pixels
    // free on both sides.
    const int baseline = static_cast<int>(std::lround(0.5f * (kHeight + m.ascender + m.descender)));
    for (uint32_t glyph : glyphs) {
        GlyphBitmap bmp;
        if (font->Render(glyph, kLetterPx, true, 0, bmp)) {
            const int x0 = static_cast<int>(std::lround(pen)) + bmp.left;
            const int y0 = baseline - bmp.top;
            for (int y = 0; y < bmp.height; ++y) {
                for (int x = 0; x < bmp.width; ++x) {
                    const int tx = x0 + x, ty = y0 + y;
                    if (tx < 0 || ty < 0 || tx >= kWidth || ty >= kHeight) continue;
                    // The glyph's alpha is its coverage of the pixel, so soft edges blend from the
                    // background colour to the letter colour.
                    const float a = bmp.alpha[static_cast<size_t>(y) * bmp.width + x] / 255.0f;
                    if (a > 0) texture_->SetPixel(tx, ty, Mix(background, letters, a));
                }
            }
        }
        // The same step as in the measuring loop, taken even when Render yields nothing, or the
        // drawn word would no longer match the measured width.
        pen += font->Advance(glyph, kLetterPx, true) + spacing;
    }
    texture_->MarkModified();

    if (!material_) {
        material_ = std::make_unique<Material>("GateBanner", Color::white());
        material_->texture = texture_.get();
        material_->unlit = true;  // the word stays readable under any sky
    }
    // A missing face, or one without a renderer, is passed over and the other is still lettered.
    for (const char* face : kFaces)
        if (Transform* t = transform()->Find(face))
            if (auto* r = t->gameObject()->GetComponent<MeshRenderer>()) r->material = material_.get();
}
