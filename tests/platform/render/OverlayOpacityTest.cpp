#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
