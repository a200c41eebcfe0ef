#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/OverlayOpacity.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Texture2D.h"

namespace {

OverlayQuad Quad(float size, const Texture2D* t, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    OverlayQuad q;
    q.x1 = q.y1 = size;
    q.u0 = u0, q.v0 = v0, q.u1 = u1, q.v1 = v1;
    q.texture = t;
    return q;
}

// A quad is opaque only when nothing under it can show: every texel its filter may read is
// opaque, its colour has no transparency, and no mip level mixes in texels from outside.
TEST(OverlayOpacityTest, OpaqueOnlyWhenEveryTexelTheFilterReadsIsOpaque) {
    // 8 x 8: opaque in columns and rows 2..5, transparent around.
    Texture2D rimmed(8, 8, Color::clear());
    rimmed.repeat = false;
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) rimmed.SetPixel(x, y, Color{0.2f, 0.4f, 0.6f, 1});
    Texture2D solid(8, 8, Color::white());
    solid.repeat = false;
    Texture2D tiled(8, 8, Color::white());  // repeats: taps past an edge wrap around
    Texture2D flat(8, 8, Color::white());
    flat.repeat = false;
    flat.mipmaps = false;

    struct Case {
        const char* what;
        OverlayQuad quad;
        bool opaque;
    };
    OverlayQuad translucent = Quad(40, nullptr);
    translucent.color.a = 0.99f;
    OverlayQuad tinted = Quad(40, &solid);
    tinted.color = Color{0.5f, 0.1f, 0.9f, 1};
    const Case cases[] = {
        {"plain colour", Quad(40, nullptr), true},
        {"translucent plain colour", translucent, false},
        {"tinted opaque picture", tinted, true},
        {"whole rimmed picture", Quad(40, &rimmed), false},
        // Texel centres 2.5 and 5.5 of 8: taps reach exactly the opaque block.
        {"between the outer opaque texels' centres", Quad(40, &rimmed, 2.5f / 8, 2.5f / 8, 5.5f / 8, 5.5f / 8), true},
        {"to the opaque block's edge", Quad(40, &rimmed, 2.0f / 8, 2.0f / 8, 6.0f / 8, 6.0f / 8), false},
        {"flipped rectangle", Quad(40, &rimmed, 5.5f / 8, 5.5f / 8, 2.5f / 8, 2.5f / 8), true},
        {"stretched one column", Quad(40, &rimmed, 3.5f / 8, 2.5f / 8, 3.5f / 8, 5.5f / 8), true},
        {"drawn smaller than its texels", Quad(6, &solid), false},
        {"smaller without mips", Quad(6, &flat), true},
        {"repeating picture to its edge", Quad(40, &tiled), false},
        {"repeating picture inside", Quad(40, &tiled, 1.0f / 8, 1.0f / 8, 7.0f / 8, 7.0f / 8), true},
        {"clamped picture to its edge", Quad(40, &solid), true},
    };
    OverlayOpacity opacity;
    for (int pass = 0; pass < 2; ++pass)  // the second pass answers from the cache
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(opacity.IsOpaque(c.quad), c.opaque);
        }
}

// An answer belongs to the texture as it was: a texel changed later is seen.
TEST(OverlayOpacityTest, ChangedTexelsAreLookedAtAgain) {
    Texture2D page(8, 8, Color::white());
    page.repeat = false;
    OverlayOpacity opacity;
    const OverlayQuad q = Quad(40, &page);
    EXPECT_TRUE(opacity.IsOpaque(q));
    page.SetPixel(7, 0, Color{1, 1, 1, 0.5f});
    page.MarkRowsModified(0, 1);
    EXPECT_FALSE(opacity.IsOpaque(q));
    page.SetPixel(7, 0, Color::white());
    page.MarkModified();
    EXPECT_TRUE(opacity.IsOpaque(q));
}

// A picture is decoded when first read. Before its first upload that costs nothing extra
// (the upload decodes it anyway), so it is judged by its texels; once uploaded and let go,
// it is not decoded again for the mask.
TEST(OverlayOpacityTest, PicturesNotYetUploadedAreJudgedByTheirTexels) {
    const std::string file = (std::filesystem::temp_directory_path() / "overlay_opacity_solid.png").string();
    ASSERT_TRUE(PngFile::Write(file, 8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    for (bool uploadedFirst : {false, true}) {
        SCOPED_TRACE(uploadedFirst ? "uploaded and let go" : "never uploaded");
        Texture2D picture;
        std::string error;
        ASSERT_TRUE(Texture2D::DecodeOnFirstUse(bytes, picture, error)) << error;
        picture.repeat = false;
        EXPECT_FALSE(picture.holdsTexels());
        if (uploadedFirst) {
            std::as_const(picture).pixels();  // what the upload reads
            picture.MarkUploaded();
            picture.ReleaseTexels();
        }
        OverlayOpacity opacity;
        EXPECT_EQ(opacity.IsOpaque(Quad(40, &picture)), !uploadedFirst);
        EXPECT_EQ(picture.holdsTexels(), !uploadedFirst);
    }
}

}  // namespace

namespace {

// Alpha of the level-`level` texel (x, y), made as the renderer makes its mip chain: each
// texel the rounded mean of a 2 x 2 square of the level above.
int LevelAlpha(const Texture2D& t, int level, int x, int y) {
    if (level == 0) {
        x = std::clamp(x, 0, t.width() - 1), y = std::clamp(y, 0, t.height() - 1);
        return t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4 + 3];
    }
    const int side = t.width() >> level;
    x = std::clamp(x, 0, side - 1), y = std::clamp(y, 0, (t.height() >> level) - 1);
    return (LevelAlpha(t, level - 1, 2 * x, 2 * y) + LevelAlpha(t, level - 1, 2 * x + 1, 2 * y) +
            LevelAlpha(t, level - 1, 2 * x, 2 * y + 1) + LevelAlpha(t, level - 1, 2 * x + 1, 2 * y + 1) + 2) / 4;
}

// Whether the pixel centre (px, py) of `q` meets only opaque texels under the bilinear taps
// of every level from the first to `levels`.
bool SamplesOpaque(const OverlayQuad& q, const Texture2D& t, float px, float py, int levels) {
    const float u = q.u0 + (px - q.x0) / (q.x1 - q.x0) * (q.u1 - q.u0);
    const float v = q.v1 + (py - q.y0) / (q.y1 - q.y0) * (q.v0 - q.v1);
    for (int level = 0; level <= levels; ++level) {
        const float s = u * static_cast<float>(t.width() >> level) - 0.5f, r = v * static_cast<float>(t.height() >> level) - 0.5f;
        const int x = static_cast<int>(std::floor(s)), y = static_cast<int>(std::floor(r));
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                if (LevelAlpha(t, level, x + dx, y + dy) != 255) return false;
    }
    return true;
}

// A round button and a rounded panel are not opaque as a whole, but their middles are: the
// rectangle found must hold only pixels whose every tap, on every level the quad's scale may
// reach, is opaque, and must not reach into the transparent corners.
TEST(OverlayOpacityTest, RoundPicturesHideTheSceneInsideTheirRimOnly) {
    Texture2D disc(32, 32, Color::clear());
    disc.repeat = false;
    disc.mipmaps = false;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - 16, dy = static_cast<float>(y) + 0.5f - 16;
            if (dx * dx + dy * dy < 14 * 14) disc.SetPixel(x, y, Color{0.9f, 0.7f, 0.1f, 1});
        }
    // 64 x 64 with a 12-texel transparent, rounded rim: drawn at 24 pixels it reads the mips.
    Texture2D panel(64, 64, Color::clear());
    panel.repeat = false;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float cx = std::clamp(static_cast<float>(x) + 0.5f, 24.0f, 40.0f), cy = std::clamp(static_cast<float>(y) + 0.5f, 24.0f, 40.0f);
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            if (dx * dx + dy * dy < 12 * 12) panel.SetPixel(x, y, Color::white());
        }
    struct Case {
        const char* what;
        OverlayQuad quad;
        const Texture2D* texture;
        int levels;         // mip levels below the first that the scale reaches
        float minCovered;   // least share of the quad the rectangle must cover
    };
    OverlayQuad flippedDisc = Quad(64, &disc, 1, 1, 0, 0);
    flippedDisc.x0 = 10, flippedDisc.x1 = 74;
    const Case cases[] = {
        {"disc drawn larger", Quad(64, &disc), &disc, 0, 0.35f},
        {"disc flipped and moved", flippedDisc, &disc, 0, 0.35f},
        {"panel drawn at its size", Quad(64, &panel), &panel, 0, 0.2f},
        {"panel drawn smaller", Quad(24, &panel), &panel, 2, 0.1f},
    };
    OverlayOpacity opacity;
    for (int pass = 0; pass < 2; ++pass)  // the second pass answers from the cache
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const OverlayQuad& q = c.quad;
            EXPECT_FALSE(opacity.IsOpaque(q));
            opacity.NewFrame();
            float x0, y0, x1, y1;
            ASSERT_TRUE(opacity.OpaqueInside(q, x0, y0, x1, y1));
            const float w = q.x1 - q.x0, h = q.y1 - q.y0;
            EXPECT_GE((x1 - x0) * (y1 - y0), c.minCovered * std::abs(w * h));
            // Every pixel centre inside is opaque; the quad's corner pixels are outside.
            for (float py = std::floor(y0) + 0.5f; py < y1; ++py)
                for (float px = std::floor(x0) + 0.5f; px < x1; ++px)
                    if (px > x0 && py > y0) {
                        ASSERT_TRUE(SamplesOpaque(q, *c.texture, px, py, c.levels)) << px << ", " << py;
                    }
            for (const float px : {std::min(q.x0, q.x1) + 0.5f, std::max(q.x0, q.x1) - 0.5f})
                for (const float py : {q.y0 + 0.5f, q.y1 - 0.5f})
                    EXPECT_FALSE(px > x0 && px < x1 && py > y0 && py < y1) << px << ", " << py;
        }

    // Nothing inside: a translucent tint, a coverage page, a picture with no opaque middle.
    OverlayQuad tinted = Quad(64, &disc);
    tinted.color.a = 0.9f;
    Texture2D coverage;
    const uint8_t full[4] = {255, 255, 255, 255};
    coverage.SetFormat(Texture2D::Format::Alpha8);
    coverage.ResizeFilled(32, 32, full);
    Texture2D empty(32, 32, Color{1, 1, 1, 0.5f});
    float x0, y0, x1, y1;
    opacity.NewFrame();
    EXPECT_FALSE(opacity.OpaqueInside(tinted, x0, y0, x1, y1));
    EXPECT_FALSE(opacity.OpaqueInside(Quad(64, &coverage), x0, y0, x1, y1));
    EXPECT_FALSE(opacity.OpaqueInside(Quad(64, &empty), x0, y0, x1, y1));
}

// Pictures met for the first time are searched a frame's budget at a time: what does not
// fit waits for a later frame instead of lengthening this one, and is then answered.
TEST(OverlayOpacityTest, NewPicturesAreSearchedABudgetAFrame) {
    const int side = 160;  // 160 x 160 texels: a little under half a frame's budget each
    static_assert(2 * 162 * 162 < OverlayOpacity::kTexelsPerFrame && 3 * 162 * 162 > OverlayOpacity::kTexelsPerFrame);
    std::vector<std::unique_ptr<Texture2D>> pictures;
    for (int i = 0; i < 3; ++i) {
        pictures.push_back(std::make_unique<Texture2D>(side, side, Color::clear()));
        pictures.back()->repeat = false;
        pictures.back()->mipmaps = false;
        for (int y = 20; y < side - 20; ++y)
            for (int x = 20; x < side - 20; ++x) pictures.back()->SetPixel(x, y, Color::white());
    }
    OverlayOpacity opacity;
    float x0, y0, x1, y1;
    auto answered = [&] {
        int n = 0;
        for (const auto& p : pictures) n += opacity.OpaqueInside(Quad(static_cast<float>(side), p.get()), x0, y0, x1, y1);
        return n;
    };
    opacity.NewFrame();
    EXPECT_EQ(answered(), 2);
    opacity.NewFrame();
    EXPECT_EQ(answered(), 3);
    // Kept answers cost nothing: all three again within one frame.
    opacity.NewFrame();
    EXPECT_EQ(answered(), 3);
}

}  // namespace
