/*
 * Runs the tip overlay, the flying coins and the sweeping shine in a small scene built from JSON,
 * without the race scene. The tests step the clock to just before and just after a change and read
 * positions or active states. Tips and coins start hidden, and showing them is what starts their
 * timing.
 */
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"
#include "ui/race/ImgGoldAnim.h"
#include "ui/race/PanelTiShi.h"

namespace {

class SmallWidgetsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Positions of children are relative: CoinIcon at 20 under Counter at 300 puts the coins'
        // target at x 320, y 500. Start and End differ in x and y, while Start and Level share x
        // 10.
        LoadSceneJson(R"({"objects": [
          {"name": "MusicControl", "components": [{"type": "MusicControl"}]},
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Tips", "active": false, "components": [{"type": "RectTransform"}, {"type": "PanelTiShi"}],
             "children": [{"name": "NoVideo", "components": [{"type": "RectTransform"}]},
                          {"name": "NoGold", "active": false, "components": [{"type": "RectTransform"}]}]}]},
          {"name": "World", "children": [
            {"name": "Counter", "position": [300, 500, 0], "children": [{"name": "CoinIcon", "position": [20, 0, 0]}]},
            {"name": "Coins", "active": false, "position": [0, 0, 0], "children": [
              {"name": "Anim", "components": [{"type": "ImgGoldAnim", "goldTarget": "World/Counter/CoinIcon"}]}]},
            {"name": "Start", "position": [10, 40, 0]},
            {"name": "End", "position": [210, 90, 0]},
            {"name": "Level", "position": [10, 90, 0]},
            {"name": "Shine", "position": [10, 40, 0], "components": [{"type": "ImgLiuGuang", "start": "World/Start", "end": "World/End"}]},
            {"name": "Still", "position": [10, 40, 0], "components": [{"type": "ImgLiuGuang", "start": "World/Start", "end": "World/Level"}]}
          ]}]})");
        Step();
    }
    bool Active(const std::string& path) { return Find(path) && Find(path)->activeInHierarchy(); }
    PanelTiShi* tips() { return FindComponent<PanelTiShi>("Canvas/Tips"); }
};

TEST_F(SmallWidgetsTest, ATipShowsOneSecondFromItsFirstShowing) {
    tips()->Show(1);
    EXPECT_TRUE(Active("Canvas/Tips/NoGold"));
    EXPECT_FALSE(Active("Canvas/Tips/NoVideo"));
    StepSeconds(0.5);
    tips()->Show(0);  // switches the tip, keeps the second running
    EXPECT_TRUE(Active("Canvas/Tips/NoVideo"));
    EXPECT_FALSE(Active("Canvas/Tips/NoGold"));
    // 0.5 + 0.45 is 0.95 s since the first showing, so the tip is still up; 0.1 s more makes 1.05
    // s and it is gone. A timer restarted by the second Show would keep it open here.
    StepSeconds(0.45);
    EXPECT_TRUE(Active("Canvas/Tips"));
    StepSeconds(0.1);
    EXPECT_FALSE(Active("Canvas/Tips"));
    // Shown again, it gets a whole second of its own.
    tips()->Show(1);
    StepSeconds(0.9);
    EXPECT_TRUE(Active("Canvas/Tips/NoGold"));
    StepSeconds(0.15);
    EXPECT_FALSE(Active("Canvas/Tips"));
}

TEST_F(SmallWidgetsTest, ATipHiddenEarlyGetsAFullSecondNextTime) {
    tips()->Show(0);
    StepSeconds(0.6);
    Find("Canvas/Tips")->SetActive(false);
    tips()->Show(0);
    // 1.2 s have passed since the first showing but 0.6 s since the second. A hide left over from
    // the first would have closed the tip by now.
    StepSeconds(0.6);
    EXPECT_TRUE(Active("Canvas/Tips")) << "the first showing's hide is gone with it";
    StepSeconds(0.5);
    EXPECT_FALSE(Active("Canvas/Tips"));
}

TEST_F(SmallWidgetsTest, ATipOutsideTheOverlayIsLoggedNotShown) {
    tips()->Show(5);
    // NoVideo is itself active in the scene, so this pair of checks holds because the overlay
    // above both tips stays hidden.
    EXPECT_FALSE(Active("Canvas/Tips/NoGold"));
    EXPECT_FALSE(Active("Canvas/Tips/NoVideo"));
    EXPECT_TRUE(ErrorContains("PanelTiShi: no tip 5"));
}

TEST_F(SmallWidgetsTest, CoinsWaitThenFlyToTheCounter) {
    GameObject* coins = Find("World/Coins");
    const Vector3 target = Find("World/Counter/CoinIcon")->transform()->position();
    // The second round shows that hiding and showing the coins starts the wait and the flight
    // afresh.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        coins->transform()->SetLocalPosition({0, 0, 0});
        coins->SetActive(true);
        StepSeconds(0.55);
        EXPECT_EQ(coins->transform()->position(), Vector3(0, 0, 0)) << "waits 0.6 s";
        // At 0.8 s the coins are on their way, strictly between 0 and 320 in x; at 1.1 s they have
        // arrived.
        StepSeconds(0.25);
        const Vector3 half = coins->transform()->position();
        EXPECT_GT(half.x, 0);
        EXPECT_LT(half.x, target.x);
        StepSeconds(0.3);
        EXPECT_NEAR(coins->transform()->position().x, target.x, 1e-3);
        EXPECT_NEAR(coins->transform()->position().y, target.y, 1e-3);
        coins->SetActive(false);
    }
    // The counter's pulse, for a panel whose coin animation asks for it.
    auto* anim = FindComponent<ImgGoldAnim>("World/Coins/Anim");
    anim->GoldTargetScaleMax();
    StepSeconds(0.3);
    // The pulse scales Counter, the parent of the icon named as goldTarget, up to 1.1 and then
    // back to 1.
    EXPECT_NEAR(Find("World/Counter")->transform()->localScale().x, 1.1f, 1e-3);
    anim->GoldTargetScaleMin();
    StepSeconds(0.3);
    EXPECT_NEAR(Find("World/Counter")->transform()->localScale().x, 1.0f, 1e-3);
}

TEST_F(SmallWidgetsTest, TheShineSweepsAlongXAndStartsOver) {
    GameObject* shine = Find("World/Shine");
    StepSeconds(1.5);
    // Halfway from x 10 to x 210 is 110, reached after about 1.5 s, so a sweep takes about 3 s.
    // The tolerance of 3 allows for a few frames of movement.
    EXPECT_NEAR(shine->transform()->position().x, 110, 3);
    // End lies at y 90, so an unchanged 40 shows that the sweep moves x alone.
    EXPECT_NEAR(shine->transform()->position().y, 40, 1e-3) << "the y of start";
    StepSeconds(1.6);
    // 3.1 s in total is just past one sweep, so the shine has jumped back and moved on a little
    // from x 10.
    EXPECT_LT(shine->transform()->position().x, 30) << "back at its start";
    EXPECT_EQ(Find("World/Still")->transform()->position().x, 10) << "start and end at the same x: no move";
}

}  // namespace
