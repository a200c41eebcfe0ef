#include <gtest/gtest.h>

#include "platform/backends/render/GlRenderBackend.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/ui/MenuTest.h"
#include "platform/backends/render/SdlBackends.h"
#include "ui/menu/PanelGarage.h"

namespace {

// Real GL (Xvfb in the test run): the garage's turning car is drawn by its showroom
// camera into the picture inside the panel, and nowhere else. Skipped without GL 3.3.
class PanelGarageWindowedTest : public MenuTest {
protected:
    void OpenWindowed(int panelState, int width, int height) {
        Open(panelState);
        std::string error;
        gl_ = AttachHiddenWindow(engine(), width, height, error);
        if (!gl_) GTEST_SKIP() << "no GL window: " << error;
        Step(3);
        ASSERT_TRUE(gl_->Capture(w_, h_, rgba_));
    }
    // Pixels of the red car paint (E53935 lit and shaded) in a screen rectangle, origin
    // bottom-left.
    int RedPixels(const Rect& r) const {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(h_, static_cast<int>(r.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(w_, static_cast<int>(r.xMax())); ++x) {
                const uint8_t* p = &rgba_[(static_cast<size_t>(h_ - 1 - y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4];
                n += p[0] > 110 && p[1] < 70 && p[2] < 70 && p[0] > 2 * p[1];
            }
        return n;
    }
    Rect ScreenRect(const std::string& path) {
        Canvas::ForceUpdateCanvases();
        return FindComponent<RectTransform>(path)->worldRect();
    }
    GlRenderBackend* gl_ = nullptr;
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> rgba_;
};

TEST_F(PanelGarageWindowedTest, TheCarIsDrawnInsideItsPanelPicture) {
    Own(0, 0, 0, 0, 0);  // colour 0 of car 0 is red
    OpenWindowed(2, 540, 960);
    if (!gl_) return;
    Rect view = ScreenRect("Canvas/PanelGarage/Stage/CarView");
    int inside = RedPixels(view);
    EXPECT_GT(inside, static_cast<int>(view.width * view.height) / 25) << "the car covers a good part of the picture";
    // Everything else on screen: the red swatch and the car's tile picture are the only
    // other reds.
    Rect swatch = ScreenRect("Canvas/PanelGarage/Colors/TogColor0");
    Rect tiles = ScreenRect("Canvas/PanelGarage/Pages");
    int all = RedPixels({0, 0, static_cast<float>(w_), static_cast<float>(h_)});
    EXPECT_LE(all - inside - RedPixels(swatch) - RedPixels(tiles), 30) << "no car pixels outside the picture";
    // The screen's own camera leaves the showroom's layer out: with the panel closed the
    // car is nowhere.
    Find("Canvas/PanelGarage")->SetActive(false);
    Step(2);
    ASSERT_TRUE(gl_->Capture(w_, h_, rgba_));
    EXPECT_LT(RedPixels(view), 30);
}

TEST_F(PanelGarageWindowedTest, ALandscapeWindowLetterboxesTheGarage) {
    Own(0, 0, 0, 0, 0);
    OpenWindowed(2, 1280, 720);
    if (!gl_) return;
    Rect panel = ScreenRect("Canvas/PanelGarage");
    EXPECT_NEAR(panel.width / panel.height, 720.0f / 1280.0f, 0.01f) << "never stretched";
    EXPECT_NEAR(panel.x + panel.width / 2, 640, 1.0f) << "centred";
    Rect view = ScreenRect("Canvas/PanelGarage/Stage/CarView");
    EXPECT_GT(RedPixels(view), static_cast<int>(view.width * view.height) / 25);
}

}  // namespace
