#include <gtest/gtest.h>

#include "platform/core/JsonValue.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/backends/render/GlRenderBackend.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/RawImage.h"
#include "tests/platform/ui/UiTest.h"
#include "platform/backends/render/SdlBackends.h"

namespace {

// A panel with a camera's picture in it: the showroom box sits on layer 8, which only the
// picture's camera sees; the screen's camera leaves that layer out.
constexpr const char* kShowroom = R"(
    {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": "#203040", "cullingMask": -257}]},
    {"name": "ShowCamera", "position": [500, 1, -4],
     "components": [{"type": "Camera", "backgroundColor": "#00000000", "targetTexture": "RenderTextures/Test",
                     "cullingMask": 256, "fieldOfView": 40, "ownLighting": true}]},
    {"name": "ShowBox", "layer": 8, "position": [500, 1, 0], "rotation": [0, 35, 0],
     "components": [{"type": "MeshFilter", "primitive": "box", "size": [2, 2, 2]}, {"type": "MeshRenderer"}]},
    {"name": "ScreenBox", "position": [0, 0, 6],
     "components": [{"type": "MeshFilter", "primitive": "box", "size": [0.5, 0.5, 0.5]}, {"type": "MeshRenderer"}]})";

constexpr const char* kPanel = R"(
    {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [600, 700]},
      {"type": "Image", "color": "#F0C020"}], "children": [
      {"name": "Picture", "components": [{"type": "RectTransform", "sizeDelta": [400, 400], "anchoredPosition": [0, 60]},
        {"type": "RawImage", "texture": "RenderTextures/Test"}]},
      {"name": "Cover", "components": [{"type": "RectTransform", "sizeDelta": [400, 80], "anchoredPosition": [0, -100]},
        {"type": "Image", "color": "#1060E0"}]}]})";

class RawImageTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* rt = static_cast<RenderTexture*>(engine().resources().Add(typeid(RenderTexture), "RenderTextures/Test",
                                                                        std::make_unique<RenderTexture>(256, 256)));
        ASSERT_NE(rt, nullptr);
        LoadUi(kPanel, kShowroom);
    }
};

TEST_F(RawImageTest, PictureCamerasDrawFirstWithTheirOwnAspectAndOnlyTheirLayers) {
    RenderFrame frame;
    RenderFrameBuilder::Build(engine().scene(), 540, 960, frame);
    ASSERT_EQ(frame.passes.size(), 2u);
    // The picture's camera comes first even though both have depth 0.
    const RenderPass& picture = frame.passes[0];
    ASSERT_NE(picture.view.target, nullptr);
    EXPECT_EQ(picture.view.width, 256);
    EXPECT_EQ(picture.view.height, 256);
    EXPECT_TRUE(picture.ownLighting);
    EXPECT_FALSE(picture.lighting.fog) << "a showroom light has no fog";
    ASSERT_EQ(picture.opaque.size(), 1u) << "only the layer-8 box";
    // Square target: the projection's x and y scales match.
    EXPECT_FLOAT_EQ(picture.view.projection[0], picture.view.projection[5]);

    const RenderPass& screen = frame.passes[1];
    EXPECT_EQ(screen.view.target, nullptr);
    EXPECT_EQ(screen.view.width, 540);
    EXPECT_EQ(screen.opaque.size(), 1u) << "the screen leaves layer 8 out";
    EXPECT_EQ(Camera::main(), FindComponent<Camera>("Main Camera"));

    // The raw image takes its place in the canvas's drawing order: after the panel, before
    // the cover, bound to the render texture's colour buffer.
    auto* rt = Resources::Load<RenderTexture>("RenderTextures/Test");
    int panel = -1, picture2 = -1, cover = -1;
    for (size_t i = 0; i < frame.overlay.size(); ++i) {
        const OverlayQuad& q = frame.overlay[i];
        if (q.texture == rt->colorBuffer()) picture2 = static_cast<int>(i);
        else if (q.color.b > 0.8f) cover = static_cast<int>(i);
        else if (q.color.r > 0.9f && q.color.g > 0.7f) panel = static_cast<int>(i);
    }
    ASSERT_GE(picture2, 0);
    EXPECT_LT(panel, picture2);
    EXPECT_LT(picture2, cover);
}

TEST_F(RawImageTest, APictureNobodyShowsIsNotDrawn) {
    RenderFrame frame;
    Find("Canvas/Panel")->SetActive(false);
    RenderFrameBuilder::Build(engine().scene(), 540, 960, frame);
    ASSERT_EQ(frame.passes.size(), 1u);
    EXPECT_EQ(frame.passes[0].view.target, nullptr);
    Find("Canvas/Panel")->SetActive(true);
    RenderFrameBuilder::Build(engine().scene(), 540, 960, frame);
    EXPECT_EQ(frame.passes.size(), 2u);
    // Swapping the texture in code moves the viewing along with it.
    auto* other = static_cast<RenderTexture*>(
        engine().resources().Add(typeid(RenderTexture), "RenderTextures/Other", std::make_unique<RenderTexture>(64, 64)));
    FindComponent<RawImage>("Canvas/Panel/Picture")->SetTexture(other);
    RenderFrameBuilder::Build(engine().scene(), 540, 960, frame);
    EXPECT_EQ(frame.passes.size(), 1u);
    EXPECT_EQ(other->viewers(), 1);
}

TEST_F(RawImageTest, PictureKeepsItsAspectInsideAWideRectangle) {
    Rt("Canvas/Panel/Picture")->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    RenderFrame frame;
    RenderFrameBuilder::Build(engine().scene(), 540, 960, frame);
    auto* rt = Resources::Load<RenderTexture>("RenderTextures/Test");
    for (const OverlayQuad& q : frame.overlay)
        if (q.texture == rt->colorBuffer()) {
            EXPECT_NEAR(q.x1 - q.x0, q.y1 - q.y0, 1.0f);
            return;
        }
    FAIL() << "no quad for the picture";
}

TEST_F(RawImageTest, LayersComeFromFilesAndCopiesAndTheMaskIsChecked) {
    EXPECT_EQ(Find("ShowBox")->layer, 8);
    GameObject* copy = Object::Instantiate(Find("ShowBox"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->layer, 8);
    GameObject* parent = Find("ScreenBox");
    GameObject* child = GameObject::Create("Child", parent->transform());
    parent->SetLayerRecursively(8);
    EXPECT_EQ(child->layer, 8);

    // A layer out of range is a content error of the file, not a crash.
    ClearLogs();
    EXPECT_FALSE(engine().LoadSceneFromJson(R"({"objects": [{"name": "Bad", "layer": 40}]})", "bad"));
    EXPECT_TRUE(ErrorContains("\"layer\" must be a whole number from 0 to 31"));
}

TEST(RenderTextureFile, SizesAreCheckedWholeAndBounded) {
    struct Case {
        const char* json;
        bool ok;
    };
    for (const Case& c : {Case{R"({"width": 512, "height": 256})", true}, Case{R"({"width": 0, "height": 256})", false},
                          Case{R"({"width": 512.5, "height": 256})", false}, Case{R"({"width": 512})", false},
                          Case{R"({"width": 9000, "height": 256})", false}, Case{R"([1, 2])", false}}) {
        std::string error;
        int w = 0, h = 0;
        JsonValue doc = JsonValue::Parse(c.json, &error);
        ASSERT_TRUE(error.empty()) << c.json;
        EXPECT_EQ(RenderTexture::FromJson(doc, w, h, error), c.ok) << c.json;
        EXPECT_EQ(error.empty(), c.ok) << c.json;
    }
}

// Real GL: the picture's pixels show the lit box inside the panel, the panel's colour
// around it, the cover on top of it, and the screen's own camera never shows the box.
class WindowedRawImageTest : public RawImageTest {
protected:
    void SetUp() override {
        RawImageTest::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        gl_ = AttachHiddenWindow(engine(), 540, 960, error);
        if (!gl_) GTEST_SKIP() << "no GL window: " << error;
    }
    // Pixels in a screen rectangle (origin bottom-left) within `tol` of a colour.
    int Near(const Rect& r, int cr, int cg, int cb, int tol) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                const uint8_t* p = &rgba_[(static_cast<size_t>(h_ - 1 - y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4];
                n += std::abs(p[0] - cr) + std::abs(p[1] - cg) + std::abs(p[2] - cb) <= tol;
            }
        return n;
    }
    GlRenderBackend* gl_ = nullptr;
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> rgba_;
};

TEST_F(WindowedRawImageTest, TheBoxShowsInsideThePanelAndNowhereElse) {
    Step(2);
    ASSERT_TRUE(gl_->Capture(w_, h_, rgba_));
    Rect picture = WorldRect("Canvas/Panel/Picture");
    Rect cover = WorldRect("Canvas/Panel/Cover");
    // Upper half of the picture: clear of the cover.
    Rect upper{picture.x, picture.y + picture.height * 0.5f, picture.width, picture.height * 0.5f};
    int area = static_cast<int>(upper.width * upper.height);
    int panelColour = Near(upper, 0xF0, 0xC0, 0x20, 30);
    int lit = area - panelColour;
    EXPECT_GT(lit, area / 10) << "the box's lit faces cover part of the picture";
    EXPECT_GT(panelColour, area / 10) << "the clear background lets the panel show around the box";
    // The box is white and lit: bright grey pixels, none of them the screen's background.
    EXPECT_GT(Near(upper, 200, 200, 200, 140), area / 20);
    // The cover is drawn after the picture.
    Rect coverInside{cover.x + 4, cover.y + 4, cover.width - 8, cover.height - 8};
    EXPECT_EQ(Near(coverInside, 0x10, 0x60, 0xE0, 12), static_cast<int>(coverInside.width) * static_cast<int>(coverInside.height));
    // Outside the panel the screen shows its background and its own small box only.
    Rect left{0, 0, 30, static_cast<float>(h_)};
    EXPECT_EQ(Near(left, 0x20, 0x30, 0x40, 6), 30 * h_);
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

TEST_F(WindowedRawImageTest, ThePictureIsUpright) {
    // Move the box to the top of the picture's view: its pixels must land in the picture's
    // upper half, not the lower one.
    Find("ShowBox")->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    Find("ShowBox")->transform()->SetPosition({500, 1.8f, 0});
    Find("Canvas/Panel/Cover")->SetActive(false);
    Step(2);
    ASSERT_TRUE(gl_->Capture(w_, h_, rgba_));
    Rect p = WorldRect("Canvas/Panel/Picture");
    Rect top{p.x, p.y + p.height * 0.5f, p.width, p.height * 0.5f}, bottom{p.x, p.y, p.width, p.height * 0.5f};
    int topBox = static_cast<int>(top.width * top.height) - Near(top, 0xF0, 0xC0, 0x20, 30);
    int bottomBox = static_cast<int>(bottom.width * bottom.height) - Near(bottom, 0xF0, 0xC0, 0x20, 30);
    EXPECT_GT(topBox, 200);
    EXPECT_LT(bottomBox, topBox / 10);
}

}  // namespace
