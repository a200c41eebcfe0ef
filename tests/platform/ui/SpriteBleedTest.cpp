/*
 * Checks that colour spreads from opaque texels into the clear ones beside them while alpha stays
 * as it was. SpriteBleed::Apply runs first on a 7 x 1 strip in memory; the same strip is then
 * saved as a PNG and loaded through an engine under different settings. Last, the generated
 * pictures are decoded and searched for black clear texels next to bright opaque ones. Pixels are
 * RGBA, four bytes a texel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/render/PngFile.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteBleed.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngineConfig.h"

namespace {

// A 7 x 1 strip: one opaque red texel in the middle, clear black around it.
std::vector<uint8_t> RedDot() {
    std::vector<uint8_t> px(7 * 4, 0);
    // Texel 3 starts at byte 12. No other texel has any red, so red found elsewhere can only have
    // come from bleeding.
    px[3 * 4] = 200, px[3 * 4 + 3] = 255;
    return px;
}

uint8_t Red(const std::vector<uint8_t>& px, int x) { return px[static_cast<size_t>(x) * 4]; }

TEST(SpriteBleedTest, TwoRingsAroundTheOpaqueTexelsTakeTheirColourAndStayClear) {
    std::vector<uint8_t> px = RedDot();
    SpriteBleed::Apply(px, 7, 1);
    EXPECT_EQ(Red(px, 3), 200);
    EXPECT_EQ(Red(px, 2), 200);
    EXPECT_EQ(Red(px, 4), 200);
    // The outer ring need only be tinted; its exact value is left open.
    EXPECT_GT(Red(px, 1), 0);
    EXPECT_GT(Red(px, 5), 0);
    EXPECT_EQ(Red(px, 0), 0) << "only two rings";
    EXPECT_EQ(Red(px, 6), 0);
    for (int x = 0; x < 7; ++x) EXPECT_EQ(px[static_cast<size_t>(x) * 4 + 3], x == 3 ? 255 : 0) << "alpha untouched at " << x;
}

TEST(SpriteBleedTest, TooFewTexelsForTheSizeChangeNothing) {
    std::vector<uint8_t> px = RedDot();
    // 8 x 1 needs 32 bytes and the strip has 28, so the call must leave it as it is.
    SpriteBleed::Apply(px, 8, 1);
    EXPECT_EQ(px, RedDot());
}

// The loader bleeds a picture unless its settings say it ships bled, and never where
// nothing is drawn.
TEST(SpriteBleedTest, TheLoaderBleedsOnlyUnmarkedPicturesOfADrawingEngine) {
    struct Case {
        const char* settings;  // nullptr: no settings file
        bool drawsNothing;
        bool bled;
    } cases[] = {
        {nullptr, false, true},
        {R"({"pixelsPerUnit": 50})", false, true},
        {R"({"edgesBled": true})", false, false},
        {R"({"edgesBled": false})", false, true},
        {nullptr, true, false},
    };
    for (const Case& c : cases) {
        // A new directory and engine for every case keep settings and loaded sprites from carrying
        // over to the next.
        TempDir dir;
        const std::string assets = dir.path() + "/assets";
        std::filesystem::create_directories(assets + "/Pics");
        ASSERT_TRUE(PngFile::Write(assets + "/Pics/dot.png", 7, 1, RedDot()));
        // The temporary stream closes at the end of the statement, so the settings are on disk
        // before the engine starts.
        if (c.settings) std::ofstream(assets + "/Pics/dot.sprite.json") << c.settings;
        EngineConfig config = TestEngineConfig(dir, 1);
        config.assetsRoot = assets;
        config.drawsNothing = c.drawsNothing;
        Engine engine(config);
        const std::string what = std::string(c.settings ? c.settings : "no settings") + (c.drawsNothing ? ", draws nothing" : "");
        auto* sprite = Resources::Load<Sprite>("Pics/dot");
        ASSERT_TRUE(sprite && sprite->texture) << what;
        // Texel 2 lies in the first ring and was saved black, so 200 means the loader bled the
        // picture and 0 that it left it alone.
        EXPECT_EQ(Red(sprite->texture->pixels(), 2), c.bled ? 200 : 0) << what;
        EXPECT_EQ(sprite->texture->pixels()[2 * 4 + 3], 0) << what;
    }
}

// What the content generators write: every picture says it is bled, and no clear texel
// beside a bright opaque one is left black (the dark fringe the bleed exists to prevent).
TEST(SpriteBleedTest, GeneratedPicturesShipBledAndSaySo) {
    int pictures = 0;
    for (const char* folder : {"Car2D", "Car2DYinYing", "Prop", "UI/Icons"}) {
        const std::filesystem::path dir = std::filesystem::path(LINERACER_TEST_ASSETS) / folder;
        ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".png") continue;
            ++pictures;
            std::filesystem::path settings = entry.path();
            settings.replace_extension(".sprite.json");
            std::ifstream in(settings);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The search is literal, with one space after the colon; a missing settings file reads
            // as empty text and fails here too.
            EXPECT_NE(text.find("\"edgesBled\": true"), std::string::npos) << settings;

            std::ifstream png(entry.path(), std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
            Texture2D t;
            std::string error;
            ASSERT_TRUE(Texture2D::Decode(bytes, t, error)) << entry.path() << ": " << error;
            const std::vector<uint8_t>& px = t.pixels();
            const int w = t.width(), h = t.height();
            auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4]; };
            int fringe = 0;
            // The border is skipped so that all four neighbours exist.
            for (int y = 1; y + 1 < h; ++y)
                for (int x = 1; x + 1 < w; ++x) {
                    const uint8_t* p = at(x, y);
                    // Candidates are fully clear and pure black; a texel that took any colour from
                    // a bleed is passed over.
                    if (p[3] != 0 || (p[0] | p[1] | p[2])) continue;
                    constexpr int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                    for (const auto& side : kSides) {
                        const uint8_t* q = at(x + side[0], y + side[1]);
                        // One bright neighbour is enough: the break counts a texel once however
                        // many it touches.
                        if (q[3] == 255 && std::max({q[0], q[1], q[2]}) >= 64) {
                            ++fringe;
                            break;
                        }
                    }
                }
            EXPECT_EQ(fringe, 0) << entry.path() << ": black clear texels beside bright opaque ones";
        }
    }
    // Keeps the test from passing on folders that hold few or no pictures.
    EXPECT_GT(pictures, 40);
}

}  // namespace
