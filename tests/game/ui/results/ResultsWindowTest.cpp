#include "core/StaticConfig.h"
#include "platform/core/Transform.h"
#include "tests/game/ui/results/ResultsTest.h"
#include "tests/support/WindowShots.h"

namespace {

// The result screens drawn for real at 540 x 960 in both languages: their buttons show
// their colours, the trial scene shows its car, and no text runs out of its box. With
// LINERACER_SCREENSHOTS set to a folder, the pictures are kept there.
class ResultsWindowTest : public ResultsTest, public ::testing::WithParamInterface<int> {
protected:
    void Open(int language) {
        Launch(kFastAds);
        std::string error;
        attached_ = shots_.Attach(engine(), 540, 960, error);
        if (!attached_) GTEST_SKIP() << "no GL window: " << error;
        PlayerPrefs::SetInt(StaticConfig::Instance().language, language);
        suffix_ = language == 1 ? "zh" : "en";
    }
    void Capture(const std::string& name) {
        Step(2);
        ASSERT_TRUE(shots_.Capture(engine(), name, suffix_));
        w_ = shots_.width();
        h_ = shots_.height();
    }
    // Pixels of the object's rectangle close to the colour (r, g, b).
    int Near(const std::string& path, int r, int g, int b) const { return shots_.Near(Find(path), r, g, b); }
    void ExpectTextsFit(const std::string& root, int atLeast = 4) { WindowShots::ExpectTextsFit(Find(root), suffix_, atLeast); }
    WindowShots shots_;
    bool attached_ = false;
    int w_ = 0, h_ = 0;
    std::string suffix_;
};

// One language a test: each plays a dozen countdowns in a real window.
TEST_P(ResultsWindowTest, ResultScreens) {
    const int language = GetParam();
    Open(language);
    if (!attached_) return;
    for (int id : dm().shiYongID)
        if (id != 9) PlayerPrefs::SetInt(StaticConfig::Key(StaticConfig::Instance().unlockCar, id), 1);

    Play(3, true);  // a won final: the doubling video and the way on
    StepSeconds(3.5);
    Capture("succeed_final");
    EXPECT_GT(Near("Canvas/PanelSucceed/BtnNextLevel", 0x4C, 0xB8, 0x3C), 2000) << "green way-on button";
    EXPECT_GT(Near("Canvas/PanelSucceed/BtnAd", 0xE0, 0x40, 0xB0), 1000) << "pink video button";
    ExpectTextsFit("Canvas/PanelSucceed");

    Play(2, true);  // a won qualifier: the power-up video
    StepSeconds(3.5);
    Capture("succeed_qualifier");
    ExpectTextsFit("Canvas/PanelSucceed");

    Play(159, true);  // big level 80 gives car 17
    StepSeconds(1);
    Capture("unlock_car");
    ExpectTextsFit("Canvas/PanelUnlockCar", 2);

    Play(4, false);  // a lost qualifier: the trial car
    StepSeconds(3.5);
    Capture("failed_qualifier");
    EXPECT_GT(Near("Canvas/PanelFailed/BtnAgain", 0x4C, 0xB8, 0x3C), 2000);
    ExpectTextsFit("Canvas/PanelFailed");

    Play(5, false);  // a lost final: the revival
    StepSeconds(3.5);
    Capture("failed_final");
    ExpectTextsFit("Canvas/PanelFailed");

    PlayerPrefs::DeleteKey(StaticConfig::Instance().appraise);
    Play(1, true);
    StepSeconds(3.5);
    Tap("PanelSucceed/BtnNextLevel");
    Tap("PanelAppraise/Card/StarParent/Star3");
    Capture("appraise");
    EXPECT_GT(Near("Canvas/PanelAppraise/Card/StarParent/Star3", 0xFF, 0xDE, 0x00), 300) << "a chosen star";
    EXPECT_GT(Near("Canvas/PanelAppraise/Card/StarParent/Star4", 0xE5, 0xE5, 0xE5), 300) << "an open star";
    ExpectTextsFit("Canvas/PanelAppraise");

    LoadScene(2);
    StepSeconds(5);
    Capture("trial_car");
    // The car sits between the texts and the buttons, drawn over the backdrop colour.
    const int backdrop = Near("Canvas/PanelTryCar", 0x2A, 0x5A, 0x9B);
    EXPECT_LT(backdrop, w_ * h_ * 7 / 10) << "the car and its podium cover part of the screen";
    ExpectTextsFit("Canvas/PanelTryCar");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ResultsWindowTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 1 ? "zh" : "en"; });

}  // namespace
