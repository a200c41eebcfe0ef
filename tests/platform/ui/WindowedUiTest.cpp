#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backends/render/GlRenderBackend.h"
#include "platform/backends/render/SdlBackends.h"
#include "platform/dev/UiGallery.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTest.h"

namespace {

// Real GL through a hidden SDL window (Xvfb in the test run). Skipped without GL 3.3.
class WindowedUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        gl_ = AttachHiddenWindow(engine(), 360, 640, error);
        if (!gl_) GTEST_SKIP() << "no GL window: " << error;
    }
    // Pixels inside a screen rectangle (origin bottom-left) that differ clearly from `bg`.
    int Marked(const Rect& r, int bgR, int bgG, int bgB) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                const uint8_t* p = &rgba_[(static_cast<size_t>(h_ - 1 - y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4];
                n += std::abs(p[0] - bgR) + std::abs(p[1] - bgG) + std::abs(p[2] - bgB) > 120;
            }
        return n;
    }
    GlRenderBackend* gl_ = nullptr;
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> rgba_;
};

TEST_F(WindowedUiTest, APanelShowsItsEnglishAndChineseTextAsGlyphPixels) {
    LoadUi(R"({"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [640, 500]},
        {"type": "Image", "sprite": "UI/Shapes/Panel", "imageType": "Sliced"}], "children": [
        {"name": "English", "components": [{"type": "RectTransform", "sizeDelta": [560, 90], "anchoredPosition": [0, 120]},
         {"type": "Text", "text": "WINNER", "fontSize": 64, "color": "#1B2540", "alignment": "MiddleCenter"}]},
        {"name": "Chinese", "components": [{"type": "RectTransform", "sizeDelta": [560, 90], "anchoredPosition": [0, -20]},
         {"type": "Text", "text": "冠军赛车", "fontSize": 64, "color": "#1B2540", "alignment": "MiddleCenter"}]},
        {"name": "Empty", "components": [{"type": "RectTransform", "sizeDelta": [560, 90], "anchoredPosition": [0, -150]}]}]})");
    Step(2);
    ASSERT_TRUE(gl_->Capture(w_, h_, rgba_));
    ASSERT_EQ(w_, 360);
    // The panel is white; dark glyphs cover a good part of each text's box, and nothing of
    // the empty box.
    Rect english = WorldRect("Canvas/Panel/English"), chinese = WorldRect("Canvas/Panel/Chinese");
    Rect empty = WorldRect("Canvas/Panel/Empty");
    int area = static_cast<int>(english.width * english.height);
    EXPECT_GT(Marked(english, 255, 255, 255), area / 20);
    EXPECT_GT(Marked(chinese, 255, 255, 255), area / 12) << "Chinese glyphs are denser";
    EXPECT_EQ(Marked(empty, 255, 255, 255), 0);
    // Glyphs drawn at the screen's size stay sharp: most inked pixels are nearly solid.
    int solid = 0;
    for (size_t i = 0; i < rgba_.size(); i += 4) solid += rgba_[i] < 60 && rgba_[i + 1] < 70 && rgba_[i + 2] < 100;
    EXPECT_GT(solid, Marked(chinese, 255, 255, 255) / 2);
}

TEST_F(WindowedUiTest, TheGallerySheetRenders) {
    std::string png = userDir_->path() + "/gallery.png";
    ASSERT_TRUE(UiGallery::Render(engine(), png));
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 20000u);
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

}  // namespace
