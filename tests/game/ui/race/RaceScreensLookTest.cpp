#include <vector>

#include "core/EventCenter.h"
#include "platform/backends/render/GlRenderBackend.h"
#include "platform/backends/render/SdlBackends.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/ui/race/RaceScreenTest.h"
#include "tests/support/WindowShots.h"
#include "ui/race/UIManager.h"

namespace {

// Every text of the race screens fits its box in both languages at the smallest window
// the game supports (540 x 960, the headless screen), and no two texts overlap.
class RaceScreensLookTest : public RaceScreenTest {
protected:
    // Checks the texts shown now under "Canvas", once the panels' short entrances are
    // over (a box grows to its size); `where` names the screen.
    void CheckTexts(const std::string& where) {
        StepSeconds(0.7);
        Canvas::ForceUpdateCanvases();
        auto* canvas = FindComponent<Canvas>("Canvas");
        ASSERT_TRUE(canvas);
        EXPECT_GT(WindowShots::ExpectTextsReadable(Find("Canvas"), canvas->scaleFactor(), where), 0u) << where;
    }
};

TEST_F(RaceScreensLookTest, NoTextIsCutOrOverlappingInEitherLanguage) {
    for (Language language : {Language::ENGLISH, Language::CHINESE}) {
        SCOPED_TRACE(static_cast<int>(language));
        UseLanguage(language);
        for (int race : {4, 5}) {
            dm().palyerName = "Maximilian_Longname";
            OpenRace(race);
            CheckTexts(race == 4 ? "qualifier matching screen" : "final matching screen");
        }
        OpenRace(4);
        Find("Canvas/PanelLoading")->SetActive(false);
        dm().jiangLiGuan = true;
        Find("Canvas/PanelLoading")->SetActive(true);
        dm().jiangLiGuan = false;
        CheckTexts("bonus intro");

        // The guide's card, then its button with the gift.
        PlayerPrefs::DeleteKey(StaticConfig::Instance().guidePropHuDun);
        dm().propData[0].guide = 0;
        OpenRace(4);
        ASSERT_TRUE(ReachRace());
        CheckTexts("shield guide");
        UiDriver::Click("Canvas/PanelPropGuide/ImgHuDun/BtnLingQu");
        CheckTexts("shield guide's button");

        // The race with both power-ups, one with a large stock, one priced; the hint.
        FinishGuides();
        PlayerPrefs::SetInt(StockKey(0), 9999);
        PlayerPrefs::SetInt(StockKey(1), 0);
        dm().AddGold(99999);
        OpenRace(4);
        ASSERT_TRUE(ReachCountdown());
        CheckTexts("countdown");
        ASSERT_TRUE(ReachRace());
        EventCenter::Broadcast(EventTypeGame::ShowJiNengTiShi);
        CheckTexts("race with the power-up hint");
        FindComponent<UIManager>("Canvas")->ShowPanelTiShi(0);
        CheckTexts("no-video tip");
        FindComponent<UIManager>("Canvas")->ShowPanelTiShi(1);
        CheckTexts("no-gold tip");
    }
}

// Real GL in a hidden window: the race under its controls, in both languages; the drive
// button's label and the gold counter are drawn where they stand.
TEST_F(RaceScreensLookTest, TheControlsAreDrawnOverTheRace) {
    std::string error;
    GlRenderBackend* gl = AttachHiddenWindow(engine(), 540, 960, error);
    if (!gl) GTEST_SKIP() << "no GL window: " << error;
    FinishGuides();
    std::vector<std::string> labels;
    for (Language language : {Language::ENGLISH, Language::CHINESE}) {
        SCOPED_TRACE(static_cast<int>(language));
        UseLanguage(language);
        OpenRace(4);
        ASSERT_TRUE(ReachRace());
        Step(2);
        labels.push_back(TextAt("Canvas/PanelGame/BtnDrive/Hint/Text"));
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(gl->Capture(w, h, rgba));
        ASSERT_EQ(w, 540);
        auto pixel = [&](float x, float y) {
            return &rgba[(static_cast<size_t>(h - 1 - static_cast<int>(y)) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        };
        // White glyph pixels inside the drive button's label; green button face around it.
        const Rect label = FindComponent<RectTransform>("Canvas/PanelGame/BtnDrive/Hint/Text")->worldRect();
        int white = 0, green = 0;
        for (float y = label.y; y < label.yMax(); ++y)
            for (float x = label.x; x < label.xMax(); ++x) {
                const uint8_t* p = pixel(x, y);
                white += p[0] > 230 && p[1] > 230 && p[2] > 230;
                green += p[1] > p[0] + 40 && p[1] > p[2] + 40;
            }
        const int area = static_cast<int>(label.width * label.height);
        EXPECT_GT(white, area / 25) << "the label's glyphs";
        EXPECT_GT(green, area / 4) << "the button's face";
        const Rect gold = FindComponent<RectTransform>("Canvas/PanelGame/Gold/TxtGold")->worldRect();
        int inked = 0;
        for (float y = gold.y; y < gold.yMax(); ++y)
            for (float x = gold.x; x < gold.xMax(); ++x) inked += pixel(x, y)[0] > 230;
        EXPECT_GT(inked, 20) << "the gold counter's digits";
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Hold to drive, release to brake", "按住加速，松开刹车"}));
}

}  // namespace
