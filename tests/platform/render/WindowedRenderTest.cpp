#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/backends/render/GlRenderBackend.h"
#include "platform/backends/render/GlRenderer.h"
#include "platform/backends/render/SdlBackends.h"
#include "platform/core/JsonValue.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/PngFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"
#include "tests/support/EngineTest.h"

namespace {

// Real GL through a hidden SDL window (Xvfb in the test run; SDL's offscreen driver when
// there is no display at all). Skipped when no GL 3.3 context can be made.
class WindowedRenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        gl_ = AttachHiddenWindow(engine(), 180, 320, error);
        if (!gl_) GTEST_SKIP() << "no GL window: " << error;
    }

    struct Pixel {
        int r, g, b;
    };
    Pixel At(int x, int yFromTop) const {
        const uint8_t* p = &rgba_[(static_cast<size_t>(yFromTop) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    void Capture() { ASSERT_TRUE(gl_->Capture(w_, h_, rgba_)); }
    // A 180 x 320 frame drawn straight through the renderer and read back, as RGB.
    static RenderFrame PortraitFrame() {
        RenderFrame frame;
        frame.width = 180;
        frame.height = 320;
        return frame;
    }
    void DrawAndRead(const RenderFrame& frame) {
        gl_->gl().Draw(frame);
        w_ = frame.width, h_ = frame.height;
        ASSERT_TRUE(gl_->gl().ReadPixels(w_, h_, rgba_));
    }
    std::vector<int> Rgb(int x, int yFromTop) const {
        const Pixel p = At(x, yFromTop);
        return {p.r, p.g, p.b};
    }

    GlRenderBackend* gl_ = nullptr;
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> rgba_;
};

TEST_F(WindowedRenderTest, ScreenshotIsTheKeptFrameOnlyWhileItIsTheLastOneDrawn) {
    LoadSceneJson(R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
      {"name": "Box", "position": [0, 0, 4], "components": [{"type": "MeshFilter", "primitive": "box"}, {"type": "MeshRenderer"}]}
    ]})");
    Material red("Red", Color::red()), blue("Blue", Color{0, 0, 1, 1});
    auto* box = FindComponent<MeshRenderer>("Box");
    const std::string path = userDir_->path() + "/shot.png";
    auto centreOfShot = [&] {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Texture2D shot;
        std::string error;
        EXPECT_TRUE(Texture2D::Decode(bytes, shot, error)) << error;
        return shot.GetPixel(90, 160);
    };
    box->material = &red;
    Step(1);
    engine().renderer().KeepNextFrame();
    Step(1);
    box->material = &blue;
    Step(1);  // a newer frame, not kept: the scene is drawn again for the screenshot
    ASSERT_TRUE(engine().renderer().Screenshot(path));
    EXPECT_LT(centreOfShot().r, 0.1f);
    EXPECT_GT(centreOfShot().b, 0.4f);

    engine().renderer().KeepNextFrame();
    Step(1);
    box->material = &red;  // not drawn yet: the screenshot is the blue frame as shown
    ASSERT_TRUE(engine().renderer().Screenshot(path));
    EXPECT_LT(centreOfShot().r, 0.1f);
    EXPECT_GT(centreOfShot().b, 0.4f);
}

TEST_F(WindowedRenderTest, BackgroundIsTheFogColourAndTheBoxChangesWithItsMaterial) {
    LoadSceneJson(R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": "#4080C0"}]},
      {"name": "Box", "position": [0, 0, 6], "rotation": [0, 30, 0],
       "components": [{"type": "MeshFilter", "primitive": "box", "size": [1, 1, 1]}, {"type": "MeshRenderer"}]},
      {"name": "FarBox", "position": [-15, 20, 120],
       "components": [{"type": "MeshFilter", "primitive": "box", "size": [20, 20, 20]}, {"type": "MeshRenderer"}]}
    ]})");
    RenderSettings::SetFogColor(*ColorUtility::Parse("#4080C0"));
    RenderSettings::SetFogStartDistance(20);
    RenderSettings::SetFogEndDistance(60);
    Material red("Red", Color::red()), blue("Blue", Color{0, 0, 1, 1});
    auto* box = FindComponent<MeshRenderer>("Box");
    box->material = &red;
    Step(2);
    Capture();
    ASSERT_EQ(w_, 180);
    ASSERT_EQ(h_, 320);

    // Corners show the background, exactly the fog colour.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{179, 319}}) {
        Pixel p = At(x, y);
        EXPECT_EQ(p.r, 0x40);
        EXPECT_EQ(p.g, 0x80);
        EXPECT_EQ(p.b, 0xC0);
    }
    // The far box is entirely in the fog: it reads as background too.
    Vector3 far = Camera::main()->WorldToScreenPoint({-15, 20, 120}, w_, h_);
    Pixel fogged = At(static_cast<int>(far.x), h_ - 1 - static_cast<int>(far.y));
    EXPECT_EQ(fogged.r, 0x40);
    EXPECT_EQ(fogged.b, 0xC0);

    Pixel centre = At(90, 160);
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 30);
    EXPECT_LT(centre.b, 30);

    box->material = &blue;
    Step();
    Capture();
    centre = At(90, 160);
    EXPECT_LT(centre.r, 30);
    EXPECT_GT(centre.b, 120);

    // The screenshot file holds the same picture.
    std::string file = userDir_->path() + "/shots/frame.png";
    ASSERT_TRUE(engine().renderer().Screenshot(file));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture2D png;
    std::string error;
    ASSERT_TRUE(Texture2D::Decode(bytes, png, error)) << error;
    EXPECT_EQ(png.width(), 180);
    Color c = png.GetPixel(90, 160);
    EXPECT_EQ(static_cast<int>(c.b * 255 + 0.5f), centre.b);
    EXPECT_EQ(png.GetPixel(0, 0), Color::FromBytes(0x40, 0x80, 0xC0));
}

// A camera clearing to the sky: the gradient deepens from the fog colour at the horizon,
// the sun shows where the key light comes from, and a box casts its shadow on the ground
// beside it (gone when the key light is off).
TEST_F(WindowedRenderTest, SkyHasItsSunAndTheKeyLightCastsShadows) {
    LoadSceneJson(R"({"objects": [
      {"name": "Main Camera", "position": [0, 4, -9], "rotation": [12, 0, 0],
       "components": [{"type": "Camera", "clearFlags": 3, "backgroundColor": "#FF00FF"}]},
      {"name": "Ground", "position": [0, -0.1, 6],
       "components": [{"type": "MeshFilter", "primitive": "box", "size": [60, 0.2, 60]}, {"type": "MeshRenderer"}]},
      {"name": "Box", "position": [0, 1.2, 0],
       "components": [{"type": "MeshFilter", "primitive": "box", "size": [1, 1, 1]}, {"type": "MeshRenderer"}]}
    ]})");
    RenderSettingsState& env = RenderSettings::State();
    env.fogColor = *ColorUtility::Parse("#80B0E0");
    env.fogStartDistance = 60;
    env.fogEndDistance = 200;
    const Vector3 sun = Vector3{-0.5f, -0.75f, 0.45f}.normalized();
    env.sunDirection = sun;
    Camera* cam = Camera::main();
    auto pixelOf = [&](Vector3 world) {
        Vector3 s = cam->WorldToScreenPoint(world, w_, h_);
        return At(static_cast<int>(s.x), h_ - 1 - static_cast<int>(s.y));
    };
    auto brightness = [](Pixel p) { return p.r + p.g + p.b; };
    // The box's centre along the light down to the ground; a lit patch of ground away from it.
    const Vector3 shade = Vector3{0, 1.2f, 0} + sun * (1.2f / -sun.y), lit{3.5f, 0, 0};
    Step(2);
    Capture();

    Pixel top = At(90, 0);
    EXPECT_LT(top.r, 0x80 - 8) << "the zenith is deeper than the horizon";
    EXPECT_LT(top.g, 0xB0 - 8);
    EXPECT_FALSE(top.r == 0xFF && top.b == 0xFF) << "sky, not the solid background";
    EXPECT_LT(brightness(pixelOf(shade)), brightness(pixelOf(lit)) * 8 / 10);
    EXPECT_GT(gl_->gl().stats().shadowCasters, 0);

    // A low sun ahead shows as a bright disc in the sky, with its glow around it.
    const Vector3 low = Vector3{-0.15f, -0.22f, -0.96f}.normalized();
    env.sunDirection = low;
    Step();
    Capture();
    const Vector3 eye = cam->transform()->position();
    Pixel disc = pixelOf(eye - low * 100), beside = pixelOf(eye - (low + Vector3{0.12f, 0, 0}).normalized() * 100);
    EXPECT_GT(disc.r, 235);
    EXPECT_GT(disc.g, 235);
    EXPECT_GT(brightness(beside), brightness(top) + 20) << "the glow brightens the sky near the sun";
    EXPECT_LT(brightness(beside), brightness(disc));
    env.sunDirection = sun;

    // Without the key light only the ambient is left: the same everywhere on the ground.
    env.sunIntensity = 0;
    Step();
    Capture();
    EXPECT_NEAR(brightness(pixelOf(shade)), brightness(pixelOf(lit)), 3);
}

// Only what can matter uses the shadow map: a part that leaves its shadow to another
// (castShadows false) still receives but casts nothing, and a box beyond the map's cover
// neither casts into it nor pays for looking it up.
TEST_F(WindowedRenderTest, ShadowMapTakesOnlyCastersAndReceiversWithinItsCover) {
    LoadSceneJson(R"({"objects": [
      {"name": "Main Camera", "position": [0, 4, -9], "rotation": [12, 0, 0],
       "components": [{"type": "Camera", "clearFlags": 3}]},
      {"name": "Ground", "position": [0, -0.1, 6],
       "components": [{"type": "MeshFilter", "primitive": "box", "size": [60, 0.2, 60]}, {"type": "MeshRenderer"}]},
      {"name": "Box", "position": [-2, 1.2, 0],
       "components": [{"type": "MeshFilter", "primitive": "box", "size": [1, 1, 1]}, {"type": "MeshRenderer"}]},
      {"name": "Rim", "position": [2, 1.2, 0],
       "components": [{"type": "MeshFilter", "primitive": "box", "size": [1, 1, 1]}, {"type": "MeshRenderer"}]},
      {"name": "Far", "position": [0, 6, 75],
       "components": [{"type": "MeshFilter", "primitive": "box", "size": [2, 2, 2]}, {"type": "MeshRenderer"}]}
    ]})");
    RenderSettingsState& env = RenderSettings::State();
    env.fogStartDistance = 100;
    env.fogEndDistance = 300;
    const Vector3 sun = Vector3{-0.5f, -0.75f, 0.45f}.normalized();
    env.sunDirection = sun;
    Material noCast;
    std::string error;
    ASSERT_TRUE(Material::FromJson(JsonValue::Parse(R"({"color": "#CCCCCC", "castShadows": false})", &error), noCast, error,
                                   nullptr))
        << error;
    EXPECT_FALSE(noCast.castShadows);
    FindComponent<MeshRenderer>("Rim")->material = &noCast;
    Camera* cam = Camera::main();
    auto brightness = [&](Vector3 world) {
        Vector3 s = cam->WorldToScreenPoint(world, w_, h_);
        Pixel p = At(static_cast<int>(s.x), h_ - 1 - static_cast<int>(s.y));
        return p.r + p.g + p.b;
    };
    auto shadowOf = [&](Vector3 centre) { return centre + sun * (centre.y / -sun.y); };
    Step(2);
    Capture();

    EXPECT_EQ(gl_->gl().stats().shadowCasters, 1) << "the box; not the rim, the ground or the far box";
    EXPECT_EQ(gl_->gl().stats().shadowReceivers, 3) << "ground, box and rim; not the far box";
    const int lit = brightness({0, 0, 3.5f});
    EXPECT_LT(brightness(shadowOf({-2, 1.2f, 0})), lit * 8 / 10);
    EXPECT_NEAR(brightness(shadowOf({2, 1.2f, 0})), lit, 6) << "the rim casts no shadow";
}

// The overlay keeps last frame's vertices while its quads stay the same: a change must
// still show, and clear or empty quads draw nothing.
TEST_F(WindowedRenderTest, OverlayQuadsRedrawWhenTheyChange) {
    RenderFrame frame;
    frame.width = 180;
    frame.height = 320;
    OverlayQuad left;
    left.x1 = 90, left.y1 = 320;
    left.color = Color::red();
    OverlayQuad clear = left, empty = left;
    clear.x1 = 180, clear.color = Color{0, 1, 0, 0};
    empty.x0 = empty.x1 = 120, empty.color = Color{0, 1, 0, 1};
    frame.overlay = {left, clear, empty};
    std::vector<uint8_t> rgba;
    auto at = [&](int x) { return std::vector<int>{rgba[static_cast<size_t>(x) * 4], rgba[static_cast<size_t>(x) * 4 + 1], rgba[static_cast<size_t>(x) * 4 + 2]}; };
    struct Case {
        Color left;
        std::vector<int> leftPixel;
    };
    for (const Case& c : {Case{Color::red(), {255, 0, 0}}, Case{Color::red(), {255, 0, 0}}, Case{Color{0, 0, 1, 1}, {0, 0, 255}}}) {
        frame.overlay[0].color = c.left;
        gl_->gl().Draw(frame);
        ASSERT_TRUE(gl_->gl().ReadPixels(180, 320, rgba));
        EXPECT_EQ(at(10), c.leftPixel);
        EXPECT_EQ(at(150), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(at(120), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(gl_->gl().stats().drawCalls, 1);
    }
}

// Textures reach the screen whole at first, then only the rows marked as changed (an atlas
// gaining a glyph); a picture drawn much smaller than itself shows the average of its
// texels through the mip chain, whatever its size.
TEST_F(WindowedRenderTest, TextureRowsUpdateAndSmallPicturesAverageTheirTexels) {
    RenderFrame frame = PortraitFrame();
    auto at = [&](int x, int yFromTop) { return Rgb(x, yFromTop); };
    auto draw = [&] { DrawAndRead(frame); };

    Texture2D page(8, 8, Color::red());
    page.mipmaps = false;
    page.repeat = false;
    OverlayQuad whole;
    whole.x1 = 180, whole.y1 = 320;
    whole.texture = &page;
    frame.overlay = {whole};
    draw();
    EXPECT_EQ(at(90, 20), (std::vector<int>{255, 0, 0}));
    for (int y = 4; y < 8; ++y)
        for (int x = 0; x < 8; ++x) page.SetPixel(x, y, Color{0, 0, 1, 1});
    page.MarkRowsModified(4, 8);
    draw();
    EXPECT_EQ(at(90, 20), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(at(90, 300), (std::vector<int>{0, 0, 255}));
    page.Resize(2, 2);  // a new size is sent whole
    for (int i = 0; i < 4; ++i) page.SetPixel(i % 2, i / 2, Color{0, 1, 0, 1});
    draw();
    EXPECT_EQ(at(90, 20), (std::vector<int>{0, 255, 0}));

    for (auto [w, h] : {std::pair{64, 64}, std::pair{63, 33}}) {
        Texture2D checker(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) checker.SetPixel(x, y, (x + y) % 2 ? Color::white() : Color{0, 0, 0, 1});
        OverlayQuad small;
        small.x0 = 10, small.y0 = 10, small.x1 = 14, small.y1 = 14;  // 4 x 4 pixels
        small.texture = &checker;
        frame.overlay = {small};
        draw();
        for (int c : at(12, 320 - 12)) {
            EXPECT_GT(c, 90) << w << " x " << h;
            EXPECT_LT(c, 165) << w << " x " << h;
        }
    }
}

// A decoded picture lets its texels go once the driver has them and decodes them again
// when read; one written to in code keeps them. A coverage page draws as white with its
// coverage as alpha, tinted like any picture.
TEST_F(WindowedRenderTest, UploadedPicturesLetTheirTexelsGoAndCoveragePagesDrawAsWhite) {
    RenderFrame frame = PortraitFrame();
    auto at = [&](int x, int yFromTop) { return Rgb(x, yFromTop); };
    auto draw = [&] { DrawAndRead(frame); };
    OverlayQuad whole;
    whole.x1 = 180, whole.y1 = 320;

    Texture2D painted(2, 2, Color{0, 0, 1, 1});
    painted.SetPixel(0, 0, Color::red());
    const std::string file = userDir_->path() + "/painted.png";
    ASSERT_TRUE(PngFile::Write(file, 2, 2, painted.pixels()));
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* what;
        bool keepFile, writtenAfter, heldAfterDraw, onFirstUse = false;
    };
    for (const Case& c : {Case{"decoded, file kept", true, false, false}, Case{"decoded, file dropped", false, false, true},
                          Case{"decoded, then written to", true, true, true},
                          Case{"decoded when first drawn", true, false, false, true}}) {
        Texture2D picture;
        std::string error;
        if (c.onFirstUse) {
            ASSERT_TRUE(Texture2D::DecodeOnFirstUse(bytes, picture, error)) << error;
            EXPECT_FALSE(picture.holdsTexels()) << c.what;
        } else {
            ASSERT_TRUE(Texture2D::Decode(bytes, picture, error, c.keepFile)) << error;
        }
        picture.smooth = false;
        if (c.writtenAfter) picture.SetPixel(1, 1, Color{0, 1, 0, 1});
        whole.texture = &picture;
        frame.overlay = {whole};
        draw();
        EXPECT_EQ(at(45, 80), (std::vector<int>{255, 0, 0})) << c.what;
        EXPECT_EQ(picture.holdsTexels(), c.heldAfterDraw) << c.what;
        EXPECT_EQ(picture.GetPixel(0, 0), Color::red()) << c.what;
        EXPECT_EQ(picture.GetPixel(1, 1), c.writtenAfter ? Color(0, 1, 0, 1) : Color(0, 0, 1, 1)) << c.what;
        EXPECT_EQ(at(135, 240), c.writtenAfter ? (std::vector<int>{0, 255, 0}) : (std::vector<int>{0, 0, 255})) << c.what;
        // Read back, the picture still changes on screen when written to.
        picture.SetPixel(0, 0, Color{0, 1, 0, 1});
        picture.MarkModified();
        draw();
        EXPECT_EQ(at(45, 80), (std::vector<int>{0, 255, 0})) << c.what;
        EXPECT_TRUE(picture.holdsTexels()) << c.what;
    }

    Texture2D coverage;
    coverage.SetFormat(Texture2D::Format::Alpha8);
    const uint8_t clearWhite[4] = {255, 255, 255, 0};
    coverage.ResizeFilled(4, 4, clearWhite);
    coverage.mipmaps = false;
    EXPECT_EQ(coverage.pixels().size(), 16u);
    coverage.SetPixel(0, 0, Color{0.2f, 0.3f, 0.4f, 1});  // only the coverage is kept
    coverage.SetPixel(3, 3, Color{1, 1, 1, 128 / 255.0f});
    EXPECT_EQ(coverage.GetPixel(0, 0), Color::white());
    EXPECT_EQ(coverage.GetPixel(3, 3), Color::FromBytes(255, 255, 255, 128));
    EXPECT_EQ(coverage.GetPixel(1, 0), Color::FromBytes(255, 255, 255, 0));
    coverage.smooth = false;
    whole.texture = &coverage;
    whole.color = Color::red();
    frame.overlay = {whole};
    draw();
    EXPECT_EQ(at(20, 40), (std::vector<int>{255, 0, 0}));   // full coverage, tinted
    EXPECT_EQ(at(60, 40), (std::vector<int>{0, 0, 0}));     // none: the black behind
    const std::vector<int> half = at(160, 300);
    EXPECT_NEAR(half[0], 128, 2);
    EXPECT_EQ(half[1], 0);
    // A glyph added later reaches the screen by its rows alone.
    coverage.SetPixel(1, 3, Color::white());
    coverage.MarkRowsModified(3, 4);
    frame.overlay[0].color = Color::white();
    draw();
    EXPECT_EQ(at(60, 300), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(at(60, 40), (std::vector<int>{0, 0, 0}));
}

// The scene is not shaded under the overlay's opaque quads (they are written into depth
// first), so only a quad that really hides everything may do that: the box must still show
// through a translucent quad, a texture's transparent rim, a picture drawn smaller than
// itself, and beside the quads, and stay hidden under the opaque ones.
TEST_F(WindowedRenderTest, SceneShowsThroughEveryOverlayQuadThatIsNotOpaque) {
    LoadSceneJson(R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
      {"name": "Wall", "position": [0, 0, 3],
       "components": [{"type": "MeshFilter", "primitive": "box", "size": [20, 20, 1]}, {"type": "MeshRenderer"}]}
    ]})");
    Material red("Red", Color::red());
    red.unlit = true;
    FindComponent<MeshRenderer>("Wall")->material = &red;
    Step(1);

    // 4 x 4 texels: an opaque white middle (2 x 2) in a transparent rim.
    Texture2D rimmed(4, 4, Color::clear());
    rimmed.repeat = false;
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x) rimmed.SetPixel(x, y, Color::white());
    Texture2D solid(64, 64, Color{0, 0, 1, 1});
    solid.repeat = false;
    auto quad = [](float x0, float y0, float size, const Texture2D* t, Color c) {
        OverlayQuad q;
        q.x0 = x0, q.y0 = y0, q.x1 = x0 + size, q.y1 = y0 + size;
        q.texture = t;
        q.color = c;
        return q;
    };
    // The whole picture: its edge pixels blend the rim with what lies under it.
    OverlayQuad whole = quad(20, 20, 40, &rimmed, Color::white());
    // Between the middle texels' centres: every tap lands in the middle.
    OverlayQuad inner = quad(100, 20, 40, &rimmed, Color::white());
    inner.u0 = inner.v0 = 1.5f / 4, inner.u1 = inner.v1 = 2.5f / 4;
    const std::vector<OverlayQuad> quads = {
        quad(20, 260, 40, nullptr, Color{0, 1, 0, 1}),     // opaque plain colour
        quad(100, 260, 40, nullptr, Color{0, 1, 0, 0.5f}),  // translucent
        whole, inner,
        quad(20, 140, 40, &solid, Color::white()),  // 64 texels into 40 pixels: through the mips
        quad(100, 140, 40, &solid, Color{1, 1, 1, 0.999f}),
    };

    RenderFrame frame;
    RenderFrameBuilder::Build(engine().scene(), 180, 320, frame);
    ASSERT_FALSE(frame.passes.empty());
    frame.overlay = quads;
    gl_->gl().Draw(frame);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(gl_->gl().ReadPixels(180, 320, rgba));
    // x and y from the bottom, like the quads.
    auto at = [&](int x, int y) {
        const uint8_t* p = &rgba[(static_cast<size_t>(319 - y) * 180 + static_cast<size_t>(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    struct Case {
        const char* what;
        int x, y;
        std::vector<int> rgb;
    };
    for (const Case& c : {
             Case{"beside the quads", 170, 100, {255, 0, 0}},
             Case{"opaque colour", 40, 280, {0, 255, 0}},
             Case{"translucent colour", 120, 280, {128, 128, 0}},
             Case{"middle of the rimmed picture", 40, 40, {255, 255, 255}},
             Case{"edge of the rimmed picture", 20, 40, {255, 0, 0}},
             // Half a texel inside the rim: three quarters white over the red scene.
             Case{"rim inside the rimmed picture", 32, 40, {207, 143, 143}},
             Case{"inner taps only", 120, 40, {255, 255, 255}},
             Case{"solid picture drawn small", 40, 160, {0, 0, 255}},
             Case{"nearly opaque picture", 120, 160, {0, 0, 255}},
         }) {
        SCOPED_TRACE(c.what);
        const std::vector<int> got = at(c.x, c.y);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.rgb[k], 1);
    }
}

// A picture drawn texel for pixel on whole pixels shows its texels exactly (however it is
// sampled), one drawn larger or off the pixel grid stays filtered, and a plain colour quad
// shows its colour: the overlay picks cheaper sampling only where nothing can change.
TEST_F(WindowedRenderTest, OverlayPicturesShowTheirTexelsAtTheirSizeAndStayFilteredScaled) {
    LoadSceneJson(R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": "#000000"}]}
    ]})");
    Step(1);
    // Two texels: black, white.
    Texture2D pair(2, 1, Color::black());
    pair.repeat = false;
    pair.SetPixel(1, 0, Color::white());
    auto quad = [&](float x0, float y0, float w, float h) {
        OverlayQuad q;
        q.x0 = x0, q.y0 = y0, q.x1 = x0 + w, q.y1 = y0 + h;
        q.texture = &pair;
        return q;
    };
    OverlayQuad plain = quad(60, 10, 8, 8);
    plain.texture = nullptr;
    plain.color = Color{0.2f, 0.6f, 1.0f, 1};
    RenderFrame frame;
    RenderFrameBuilder::Build(engine().scene(), 100, 40, frame);
    frame.overlay = {quad(10, 10, 2, 1), quad(20, 10, 8, 4), quad(40.5f, 10, 2, 1), plain};
    gl_->gl().Draw(frame);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(gl_->gl().ReadPixels(100, 40, rgba));
    auto grey = [&](int x, int y) { return static_cast<int>(rgba[(static_cast<size_t>(39 - y) * 100 + static_cast<size_t>(x)) * 4 + 1]); };
    EXPECT_EQ(grey(10, 10), 0);
    EXPECT_EQ(grey(11, 10), 255);
    // Drawn four times wider: pixel 3's centre is 0.375 of the way from black to white.
    EXPECT_NEAR(grey(23, 10), 96, 2);
    // Half a pixel off the grid each pixel mixes both texels' halves.
    EXPECT_NEAR(grey(41, 10), 128, 2);
    const uint8_t* p = &rgba[(static_cast<size_t>(39 - 12) * 100 + 62) * 4];
    EXPECT_NEAR(p[0], 51, 1);
    EXPECT_NEAR(p[1], 153, 1);
    EXPECT_EQ(p[2], 255);
}

// The driver's warm-up goes on a part a frame after the first and is over within a few
// frames; the frames it ran in show only what they draw.
TEST_F(WindowedRenderTest, WarmUpIsOverWithinTheFirstFramesAndLeavesNoTraceInThem) {
    LoadSceneJson(R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": "#336699"}]}
    ]})");
    const std::string path = userDir_->path() + "/frame.png";
    for (int frame = 1; frame <= 8; ++frame) {
        SCOPED_TRACE(frame);
        engine().renderer().KeepNextFrame();
        Step(1);
        ASSERT_TRUE(engine().renderer().Screenshot(path));
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Texture2D shot;
        std::string error;
        ASSERT_TRUE(Texture2D::Decode(bytes, shot, error)) << error;
        // The warm-up draws into the bottom-left corner.
        for (auto [x, y] : {std::pair{2, 317}, std::pair{90, 160}, std::pair{179, 0}}) {
            const Color c = shot.GetPixel(x, y);
            EXPECT_NEAR(c.r, 0x33 / 255.0f, 0.01f);
            EXPECT_NEAR(c.g, 0x66 / 255.0f, 0.01f);
            EXPECT_NEAR(c.b, 0x99 / 255.0f, 0.01f);
        }
    }
    EXPECT_FALSE(gl_->gl().WarmUpNext()) << "every part drawn by the eighth frame";
}

// A loading screen over the whole screen hides the 3D view: it is not drawn, but what it
// shows is sent to the GPU then, so the frame that uncovers it draws without uploads.
TEST_F(WindowedRenderTest, ScreenWhollyCoveredDrawsNoSceneButSendsItsMeshesAndPictures) {
    LoadSceneJson(R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
      {"name": "Box", "position": [0, 0, 4], "components": [{"type": "MeshFilter", "primitive": "box"}, {"type": "MeshRenderer"}]}
    ]})");
    Texture2D red(2, 2, Color::red());
    Material painted("Painted");
    painted.unlit = true;
    painted.texture = &red;
    FindComponent<MeshRenderer>("Box")->material = &painted;
    Step(1);
    RenderFrame frame;
    RenderFrameBuilder::Build(engine().scene(), 180, 320, frame);
    ASSERT_FALSE(frame.passes.empty());
    // Fresh copies of the box's mesh and picture: the step above sent the originals.
    Mesh mesh = *frame.passes[0].opaque.at(0).mesh;
    Texture2D picture(2, 2, Color::red());
    Material fresh("Fresh");
    fresh.unlit = true;
    fresh.texture = &picture;
    for (DrawItem& d : frame.passes[0].opaque) d.mesh = &mesh, d.material = &fresh;

    auto cover = [](float x0, float y0, float x1, float y1, Color c) {
        OverlayQuad q;
        q.x0 = x0, q.y0 = y0, q.x1 = x1, q.y1 = y1;
        q.color = c;
        return q;
    };
    struct Case {
        const char* what;
        std::vector<OverlayQuad> overlay;
        bool sceneDrawn;
        int uploads;
        std::vector<int> centre;
    };
    const Color blue{0, 0, 1, 1};
    for (const Case& c : {
             Case{"opaque over the whole screen", {cover(0, 0, 180, 320, blue)}, false, 2, {0, 0, 255}},
             Case{"already sent", {cover(-5, -5, 200, 400, blue)}, false, 0, {0, 0, 255}},
             Case{"a row left uncovered", {cover(0, 1, 180, 320, blue)}, true, 0, {0, 0, 255}},
             Case{"translucent", {cover(0, 0, 180, 320, Color{0, 0, 1, 0.5f})}, true, 0, {128, 0, 128}},
             Case{"no overlay", {}, true, 0, {255, 0, 0}},
         }) {
        SCOPED_TRACE(c.what);
        frame.overlay = c.overlay;
        DrawAndRead(frame);
        const GlRenderer::Stats& stats = gl_->gl().stats();
        EXPECT_EQ(stats.instances > 0, c.sceneDrawn);
        EXPECT_EQ(stats.sceneCovered, !c.sceneDrawn);
        EXPECT_EQ(stats.uploads, c.uploads);
        const std::vector<int> got = Rgb(90, 160);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.centre[k], 1);
    }
}

}  // namespace

TEST(WindowedSizeTest, WindowTakesItsSizeAndFullscreenCoversTheDisplay) {
    // Xvfb has no window manager to grant a fullscreen request: the window covers the
    // display itself.
    SdlWindowOptions sized;
    sized.hidden = true;
    sized.vsync = false;
    sized.width = 320;
    sized.height = 200;
    SdlBackends window = CreateSdlBackends(sized);
    if (!window || window.videoDriver != "x11") GTEST_SKIP() << "needs an X display: " << window.error;
    EXPECT_EQ(window.window->width(), 320);
    EXPECT_EQ(window.window->height(), 200);
    // The first window stays open meanwhile: closing it would drop the test's only
    // connection, and an X server that resets when its last client leaves hangs up on
    // the next one that arrives during the reset.
    SdlWindowOptions full = sized;
    full.fullscreen = true;
    SdlBackends screen = CreateSdlBackends(full);
    ASSERT_TRUE(screen) << screen.error;
    ASSERT_GT(screen.displayWidth, 0);
    EXPECT_EQ(screen.window->width(), screen.displayWidth);
    EXPECT_EQ(screen.window->height(), screen.displayHeight);
}
