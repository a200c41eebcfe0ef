#include <gtest/gtest.h>

#include "platform/ui/CanvasScaler.h"
#include "tests/platform/ui/UiTest.h"

namespace {

class LetterboxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        LoadUi(R"({"name": "Full", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                   "sizeDelta": [0, 0]}, {"type": "Image"}]})");
        FindComponent<CanvasScaler>("Canvas")->letterbox = true;
    }
    Rect FullOn(int w, int h) {
        FindComponent<Canvas>("Canvas")->UpdateScale(w, h);
        Canvas::ForceUpdateCanvases();
        FindComponent<Canvas>("Canvas")->UpdateScale(w, h);
        return Rt("Canvas/Full")->worldRect();
    }
};

TEST_F(LetterboxTest, ALandscapeWindowGetsThePortraitCanvasCentredAndUnstretched) {
    struct Case {
        int w, h;
        float x0, x1, scale;
    };
    // Portrait screens of the game's shape fill the window; a wider one is boxed in the
    // middle at the height's scale, so nothing changes shape.
    for (const Case& c : {Case{540, 960, 0, 540, 0.75f}, Case{1080, 1920, 0, 1080, 1.5f}, Case{1280, 720, 437.5f, 842.5f, 0.5625f},
                          Case{1920, 1080, 656.25f, 1263.75f, 0.84375f}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        Rect r = FullOn(c.w, c.h);
        EXPECT_NEAR(r.xMin(), c.x0, 1.0f);
        EXPECT_NEAR(r.xMax(), c.x1, 1.0f);
        EXPECT_NEAR(r.yMin(), 0, 1.0f);
        EXPECT_NEAR(r.yMax(), static_cast<float>(c.h), 1.0f);
        EXPECT_NEAR(FindComponent<Canvas>("Canvas")->scaleFactor(), c.scale, 1e-3f);
        EXPECT_NEAR(FindComponent<Canvas>("Canvas")->size().x, 720, 1.0f);
    }
    // Without the box a landscape canvas is as wide as the window.
    FindComponent<CanvasScaler>("Canvas")->letterbox = false;
    Rect wide = FullOn(1280, 720);
    EXPECT_NEAR(wide.width, 1280, 1.0f);
}

}  // namespace
