/*
 * Opens races through the fixture and checks what the matching panel shows and how it ends. The
 * panel does its work on being shown, so the tests hide it, change the race data and show it again
 * to try another case. The last two tests read the engine clock to tell an ending by the animation
 * from one by the timed fallback.
 */
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "tests/game/ui/race/RaceScreenTest.h"
#include "thirdsdk/ThirdSdkAdsController.h"
#include "ui/race/PanelLoading.h"

namespace {

using ThirdSdk::ThirdSdkAdsController;

class PanelLoadingTest : public RaceScreenTest {
protected:
    static constexpr const char* kPiPei = "Canvas/PanelLoading/PiPei";
    // Compares sprite pointers, so it relies on Resources::Load giving the same object for the
    // same path. A missing image or sprite returns false, so two nulls cannot pass as a match.
    bool ShowsSprite(int slot, const std::string& path) {
        auto* img = FindComponent<Image>(std::string(kPiPei) + "/Cards/Racer" + std::to_string(slot) + "/Car");
        Sprite* expected = Resources::Load<Sprite>(path);
        return img && expected && img->sprite == expected;
    }
    int PlayCount() { return PlayerPrefs::GetInt(ThirdSdkAdsController::KeyPlayCount, 0); }
};

TEST_F(PanelLoadingTest, AQualifierShowsThreeRacersAndAFinalTwo) {
    for (int race : {4, 5}) {
        SCOPED_TRACE(race);
        OpenRace(race);
        // Odd races are finals: race 4 gives three racers in slots 0 to 2, race 5 gives two and
        // hides the card of slot 2.
        const bool final = race % 2 == 1;
        GameControl* gc = control();
        ASSERT_TRUE(gc);
        EXPECT_TRUE(Active(kPiPei));
        EXPECT_FALSE(Active("Canvas/PanelLoading/JiangLI"));
        EXPECT_EQ(Active(std::string(kPiPei) + "/TxtJinJi"), !final);
        EXPECT_EQ(Active(std::string(kPiPei) + "/TxtTaoTai"), final);
        EXPECT_EQ(Active(std::string(kPiPei) + "/Cards/Racer2"), !final);
        const int racers = final ? 2 : 3;
        for (int slot = 0; slot < racers; ++slot) {
            const auto& racer = gc->playerMessages[static_cast<size_t>(slot)];
            ASSERT_TRUE(racer) << slot;
            EXPECT_EQ(TextAt(std::string(kPiPei) + "/Cards/Racer" + std::to_string(slot) + "/Name"), racer->name);
            EXPECT_TRUE(ShowsSprite(slot, "Car2D/car_" + std::to_string(racer->carMessage.carFBXID))) << slot;
        }
        EXPECT_EQ(TextAt(std::string(kPiPei) + "/Cards/Racer0/Name"), dm().palyerName);
        // The opponents' models are loaded (each holder has its charge effect already).
        EXPECT_EQ(gc->ai1Car->transform()->childCount(), 2);
        // Race 4 counts effect plus model, 2. In race 5 the second opponent has no model, so the
        // effect alone leaves 1.
        EXPECT_EQ(gc->ai2Car->transform()->childCount(), final ? 1 : 2);
        // Each showing counts one play.
        const int plays = PlayCount();
        // The panel is already open, so it has to be hidden before SetActive(true) can count as a
        // new showing.
        Find("Canvas/PanelLoading")->SetActive(false);
        Find("Canvas/PanelLoading")->SetActive(true);
        EXPECT_EQ(PlayCount(), plays + 1);
    }
    for (const std::string& e : errors()) ADD_FAILURE() << e;
}

TEST_F(PanelLoadingTest, TheBonusIntroDoesNothingElse) {
    OpenRace(4);
    GameObject* loading = Find("Canvas/PanelLoading");
    loading->SetActive(false);
    GameControl* gc = control();
    // The first opening already loaded models. The loop starts at child 1 to remove them and keep
    // the effect at child 0, so a count of 1 later proves that the bonus intro added none.
    for (GameObject* holder : {gc->ai1Car.get(), gc->ai2Car.get()})
        for (int i = 1; i < holder->transform()->childCount(); ++i) Object::Destroy(holder->transform()->GetChild(i)->gameObject());
    Step();
    const int plays = PlayCount();
    dm().jiangLiGuan = true;
    loading->SetActive(true);
    EXPECT_TRUE(Active("Canvas/PanelLoading/JiangLI"));
    EXPECT_FALSE(Active(kPiPei));
    EXPECT_EQ(gc->ai1Car->transform()->childCount(), 1) << "no opponent models";
    EXPECT_EQ(PlayCount(), plays);
    dm().jiangLiGuan = false;
}

TEST_F(PanelLoadingTest, AMissingRacerKeepsABlankSlotAndOneLine) {
    OpenRace(4);
    GameObject* loading = Find("Canvas/PanelLoading");
    loading->SetActive(false);
    control()->playerMessages[2] = nullptr;
    // Drops what the first opening logged, so the single error counted below belongs to the second
    // showing.
    ClearLogs();
    loading->SetActive(true);
    EXPECT_EQ(TextAt(std::string(kPiPei) + "/Cards/Racer2/Name"), "?");
    EXPECT_TRUE(ShowsSprite(2, "UI/Icons/car"));
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_TRUE(ErrorContains("no racer in slot 2"));
}

TEST_F(PanelLoadingTest, TheLoadingAnimationHandsOverToTheCountdown) {
    OpenRace(0);
    EXPECT_TRUE(Active("Canvas/PanelLoading"));
    EXPECT_FALSE(Active("Canvas/PanelReady"));
    ASSERT_TRUE(ReachCountdown());
    EXPECT_TRUE(Active("Canvas/PanelGame"));
    EXPECT_FALSE(Active("Canvas/PanelLoading"));
    EXPECT_LT(engine().clock().time, 3.0) << "the animation's own end event, not the fallback";
    EXPECT_FALSE(ErrorContains("AnimLoadingCall"));
    // The fallback of the animation that ended is not left armed.
    StepSeconds(6);
    // Six more seconds carry the clock past the mark near 5 s where the fallback would log its
    // error, as the next test measures.
    EXPECT_FALSE(ErrorContains("AnimLoadingCall"));
}

TEST_F(PanelLoadingTest, WithoutItsEndEventTheMatchingScreenStillEnds) {
    OpenRace(0);
    auto* animator = FindComponent<Animator>("Canvas/PanelLoading/Sli");
    ASSERT_TRUE(animator);
    animator->SetEnabled(false);  // an animation that never ends
    StepSeconds(4);
    EXPECT_TRUE(Active("Canvas/PanelLoading"));
    ASSERT_TRUE(ReachCountdown());
    // The clock includes the 4 s stepped above, so the fallback ends the panel about one second
    // into ReachCountdown.
    EXPECT_NEAR(engine().clock().time, 5.0, 0.1);
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_TRUE(ErrorContains("never called AnimLoadingCall"));
}

}  // namespace
