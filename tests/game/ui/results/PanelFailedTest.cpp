/*
 * Loses races and visits the trial-car scene to check what the player is offered and which car and
 * race come next. A lost final, at an odd race index, offers a revival video that replays it; a
 * lost qualifier, at an even index, offers a trial car not yet owned. The choice travels through
 * the data manager: tryCarID names the offered car, isShiYong tells that a race took it, and
 * panelState tells whether scene 0 opens at home or in a race. The trial scene, number 2, hands
 * over by the same fields, and the longest test proves that lending leaves the stored car alone.
 */
#include <algorithm>

#include "core/StaticConfig.h"
#include "platform/anim/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "race/WheelDriveMy.h"
#include "tests/game/ui/results/ResultsTest.h"
#include "ui/race/PanelFailed.h"
#include "ui/race/TryCar.h"

namespace {

class PanelFailedTest : public ResultsTest {
protected:
    // It only adds unlocks. An id in the list is skipped, not cleared, so it counts as not owned
    // only while the profile has no key for it.
    void OwnTrialCarsBut(std::initializer_list<int> left) {
        for (int id : dm().shiYongID)
            if (std::find(left.begin(), left.end(), id) == left.end())
                PlayerPrefs::SetInt(StaticConfig::Key(StaticConfig::Instance().unlockCar, id), 1);
    }
    // The player is entry 0 of the racers. This is the car really raced, which differs from
    // selectedCarID during a trial.
    int PlayerCarId() { return control()->playerMessages[0]->carMessage.carFBXID; }
};

TEST_F(PanelFailedTest, LostFinalOffersARevivalThatReplaysTheFinalAtOnce) {
    Play(0, true);  // the qualifier, to promote an opponent
    StepSeconds(3.2);
    Tap("PanelSucceed/BtnContinue");
    FollowScene();
    ASSERT_EQ(control()->leve, 1);
    // Waits for the start signal, for at most 1200 steps, so a race that never starts ends the
    // wait instead of hanging the test.
    for (int i = 0; i < 60 * 20 && !control()->gameGo; ++i) Step();
    // Holding the shared pointer keeps the opponent alive through the scene change, so the
    // comparison at the end cannot match a new object that reuses the old address.
    const std::shared_ptr<PlayerMessage> rival = control()->playerMessages[1];
    Finish(false);

    EXPECT_TRUE(Shown("PanelFailed/BtnResurgence"));
    EXPECT_FALSE(Shown("PanelFailed/BtnTry"));
    EXPECT_TRUE(Shown("PanelFailed/LevelStrip/ImgLevel1Node/ImgLevel1"));
    EXPECT_FALSE(Shown("PanelFailed/LevelStrip/ImgLevel2Node/ImgLevel2"));
    EXPECT_FALSE(Shown("PanelFailed/BtnAgain")) << "play again comes after rev_wait";
    EXPECT_EQ(TextOf("PanelFailed/Ranking/Row2/Name"), dm().palyerName) << "the player is listed last";
    EXPECT_TRUE(Shown("PanelFailed/Ranking/Row2/Highlight"));
    EXPECT_FALSE(Shown("PanelFailed/Ranking/Row3/Name")) << "two racers in a final";

    // A cancelled video changes nothing; a watched one replays the final.
    Tap("PanelFailed/BtnResurgence");
    EndVideo(false);
    // A value of -1 means that no scene was asked for. The flag below would announce a final as
    // the next race, so a cancelled video must leave it unset.
    EXPECT_EQ(SceneAsked(), -1);
    EXPECT_FALSE(dm().jueSai);
    StepSeconds(0.3);  // the next video loads
    Tap("PanelFailed/BtnResurgence");
    EndVideo();
    EXPECT_EQ(SceneAsked(), 0);
    EXPECT_EQ(control()->leve, 1) << "the final again, not its qualifier";
    EXPECT_EQ(control()->playerMessages[1], rival) << "against the same promoted opponent";
}

TEST_F(PanelFailedTest, PlayAgainAfterALostFinalStepsBackToTheQualifier) {
    Play(1, false);
    StepSeconds(3.2);
    ASSERT_TRUE(Shown("PanelFailed/BtnAgain"));
    Tap("PanelFailed/BtnAgain");
    // The next scene opens straight in a race, but leve falls from 1 to 0, so the final has to be
    // earned again.
    EXPECT_EQ(dm().panelState, 1);
    FollowScene();
    EXPECT_EQ(control()->leve, 0);
}

TEST_F(PanelFailedTest, LostQualifierOffersATrialCarNotOwned) {
    // Two cars are left to lend and either may be picked, so the checks below accept both and
    // build the expected picture path from the id, such as Car2D/car_19.
    OwnTrialCarsBut({5, 19});
    Play(2, false);
    ASSERT_TRUE(Shown("PanelFailed/BtnTry"));
    EXPECT_FALSE(Shown("PanelFailed/BtnResurgence"));
    const int offered = dm().tryCarID;
    EXPECT_TRUE(offered == 5 || offered == 19) << offered;
    auto* picture = FindComponent<Image>("Canvas/PanelFailed/BtnTry/img_Car");
    ASSERT_TRUE(picture && picture->sprite);
    EXPECT_EQ(picture->sprite->path(), "Car2D/car_" + std::to_string(offered));
    // The loser stands last: row 3 in a qualifier, against row 2 in a final.
    EXPECT_EQ(TextOf("PanelFailed/Ranking/Row3/Name"), dm().palyerName);

    // Declining leaves the trial unset: play again uses the player's own car.
    StepSeconds(3.2);
    Tap("PanelFailed/BtnAgain");
    FollowScene();
    EXPECT_FALSE(dm().failedTryCar);
    EXPECT_EQ(PlayerCarId(), dm().selectedCarID);

    // Watching the video replays the qualifier with the offered car.
    for (int i = 0; i < 60 * 20 && !control()->gameGo; ++i) Step();
    Finish(false);
    // The second loss makes its own offer, which may be the other of the two cars, so the id is
    // read again before the tap.
    const int again = dm().tryCarID;
    Tap("PanelFailed/BtnTry");
    EndVideo();
    EXPECT_EQ(SceneAsked(), 0);
    EXPECT_EQ(control()->leve, 2);
    EXPECT_EQ(PlayerCarId(), again);
    EXPECT_TRUE(dm().isShiYong);
}

TEST_F(PanelFailedTest, LostQualifierWithEveryTrialCarOwnedOffersNothing) {
    OwnTrialCarsBut({});
    Play(0, false);
    EXPECT_FALSE(Shown("PanelFailed/BtnTry"));
    EXPECT_FALSE(Shown("PanelFailed/BtnResurgence"));
    EXPECT_TRUE(Shown("PanelFailed/BtnHome"));
    Tap("PanelFailed/BtnHome");
    EXPECT_EQ(RequestedScene(), 0);
    EXPECT_EQ(dm().panelState, 0);
}

TEST_F(PanelFailedTest, NoVideoShowsTheTipAndKeepsTheOffer) {
    // The launch text is a run of JSON members without the outer braces, which is why another
    // member is joined on with a comma.
    Launch(std::string(kFastAds) + R"(, "fill": "never")");
    Play(1, false);
    Tap("PanelFailed/BtnResurgence");
    EXPECT_TRUE(Shown("PanelTiShi"));
    // Without a video there is no replay, and the button stays so that the player can ask again.
    EXPECT_EQ(RequestedScene(), -1);
    EXPECT_TRUE(Shown("PanelFailed/BtnResurgence"));
}

class TryCarTest : public ResultsTest {
protected:
    TryCar* tryCar() { return FindComponent<TryCar>("Stage"); }
    // Takes a path below PanelTryCar. A missing object and one under an inactive parent both count
    // as not shown.
    bool ShownIn(const std::string& path) const {
        GameObject* go = Find("Canvas/PanelTryCar/" + path);
        return go && go->activeInHierarchy();
    }
};

TEST_F(TryCarTest, ShowsACarNotOwnedThenOffersItThenTheDecline) {
    // Leaving car 12 as the only one not owned forces the choice, so the exact id and the name of
    // the model can be checked.
    for (int id : dm().shiYongID)
        if (id != 12) PlayerPrefs::SetInt(StaticConfig::Key(StaticConfig::Instance().unlockCar, id), 1);
    LoadScene(2);
    Step();
    EXPECT_EQ(dm().tryCarID, 12);
    GameObject* parent = Find("Stage/Turntable/CarParent");
    // Exactly one model may stand on the turntable; a second child would mean two cars inside each
    // other.
    ASSERT_TRUE(parent && parent->transform()->childCount() == 1);
    EXPECT_EQ(parent->transform()->GetChild(0)->gameObject()->name, "Car12");
    EXPECT_EQ(parent->transform()->GetChild(0)->localPosition(), Vector3::zero());
    EXPECT_FALSE(ShownIn("BtnTry"));
    EXPECT_FALSE(ShownIn("BtnNo"));

    StepSeconds(1.7);  // the presentation's event
    EXPECT_TRUE(ShownIn("BtnTry"));
    EXPECT_FALSE(ShownIn("BtnNo"));
    StepSeconds(3.1);
    EXPECT_TRUE(ShownIn("BtnNo")) << "rev_wait after the offer";

    Tap("PanelTryCar/BtnNo");
    EXPECT_EQ(RequestedScene(), 0);
    EXPECT_EQ(dm().panelState, 1);
    EXPECT_FALSE(dm().failedTryCar);
}

TEST_F(TryCarTest, WithoutThePresentationEventTheOfferStillComes) {
    LoadScene(2);
    // A presentation that never sends its event: the Animator is switched off.
    Find("Stage")->GetComponent<Animator>()->SetEnabled(false);
    // The two waits sit on either side of the fallback time: 0.2 seconds before it nothing shows,
    // and 0.4 seconds later, 0.2 past it, the offer is there.
    StepSeconds(TryCar::kShowTryFallback - 0.2);
    EXPECT_FALSE(ShownIn("BtnTry"));
    StepSeconds(0.4);
    EXPECT_TRUE(ShownIn("BtnTry"));
}

TEST_F(TryCarTest, NoVideoShowsTheTipForAWhileAndAcceptingLendsTheCar) {
    Launch(std::string(kFastAds) + R"(, "fill": "never")");
    LoadScene(2);
    StepSeconds(1.7);
    Tap("PanelTryCar/BtnTry");
    EXPECT_TRUE(ShownIn("TiShi"));
    StepSeconds(TryCar::kTiShiSeconds + 0.1);
    EXPECT_FALSE(ShownIn("TiShi")) << "the tip hides by itself";
    EXPECT_EQ(RequestedScene(), -1);

    // The ad setup is given at launch, so the accepted offer needs a second launch with videos
    // available.
    Launch(kFastAds);
    LoadScene(2);
    StepSeconds(1.7);
    // The id is taken before the tap, because the race that follows has to be compared with the
    // car that was on offer.
    const int car = dm().tryCarID;
    Tap("PanelTryCar/BtnTry");
    EndVideo();
    EXPECT_EQ(SceneAsked(), 0);
    EXPECT_TRUE(dm().isShiYong) << "the race scene took the trial car";
    EXPECT_EQ(control()->playerMessages[0]->carMessage.carFBXID, car);
}

TEST_F(TryCarTest, WithEveryTrialCarOwnedGoesStraightToTheRace) {
    for (int id : dm().shiYongID) PlayerPrefs::SetInt(StaticConfig::Key(StaticConfig::Instance().unlockCar, id), 1);
    LoadScene(2);
    Step();
    // No button is pressed here: the trial scene asks for the race scene by itself when it has no
    // car to lend.
    EXPECT_EQ(SceneAsked(), 0);
    EXPECT_EQ(dm().panelState, 1);
}

// The trial lends a car for one big level; the player's own car, colour and upgrades are
// back, exactly as stored, at the next qualifier.
TEST_F(TryCarTest, ATrialNeverTouchesThePlayersOwnCar) {
    const StaticConfig& keys = StaticConfig::Instance();
    // A stored rating key keeps the dialog from opening after a won final. It and the car settings
    // below must outlast the relaunch, which is what the second argument of Launch is for.
    PlayerPrefs::SetInt(keys.appraise, 0);
    dm().UnlockNewCar(4);
    PlayerPrefs::SetInt(keys.selectedCar, 4);
    PlayerPrefs::SetInt(StaticConfig::Key(keys.selectedCarColor, 4), 1);
    PlayerPrefs::SetInt(StaticConfig::Key(keys.unlockCarColor, 4), 1);
    PlayerPrefs::SetInt(StaticConfig::Key(keys.unlockCarSpeed, 4), 2);
    PlayerPrefs::SetInt(StaticConfig::Key(keys.unlockCarAddSpeed, 4), 1);
    Launch(kFastAds, true);  // the profile is read at launch
    // The default of -1 tells a deleted key from a stored 0, so losing a key also counts as a
    // change.
    const auto storedKeys = [&] {
        return std::vector<int>{PlayerPrefs::GetInt(keys.selectedCar, -1),
                                PlayerPrefs::GetInt(StaticConfig::Key(keys.selectedCarColor, 4), -1),
                                PlayerPrefs::GetInt(StaticConfig::Key(keys.unlockCarSpeed, 4), -1),
                                PlayerPrefs::GetInt(StaticConfig::Key(keys.unlockCarAddSpeed, 4), -1)};
    };
    const std::vector<int> before = storedKeys();

    // Own car in a qualifier, for reference.
    OpenRace(4);
    auto* body = FindComponent<WheelDriveMy>("PlayerCar");
    // Speed and material name are copied as values, because the car objects go away when the next
    // scene loads.
    const float ownSpeed = body->MaxSpeed;
    Transform* model = Find("PlayerCar/Model")->transform()->GetChild(2);
    const std::string ownMaterial = DataManager::FindDeepChild(model, "cheshen")->gameObject()->GetComponent<MeshRenderer>()->material->name;

    // The trial: accepted in the trial scene, raced through the qualifier and the final.
    LoadScene(2);
    StepSeconds(1.7);
    const int car = dm().tryCarID;
    Tap("PanelTryCar/BtnTry");
    EndVideo();
    for (int i = 0; i < 60 * 20 && !control()->gameGo; ++i) Step();
    EXPECT_EQ(control()->playerMessages[0]->carMessage.carFBXID, car);
    Finish(true);
    StepSeconds(3.2);
    // Continue leads from the qualifier to its final, where the loan must still hold; only the win
    // of that final ends it.
    Tap("PanelSucceed/BtnContinue");
    FollowScene();
    for (int i = 0; i < 60 * 20 && !control()->gameGo; ++i) Step();
    EXPECT_EQ(control()->playerMessages[0]->carMessage.carFBXID, car) << "the final of the same big level";
    Finish(true);
    StepSeconds(3.2);
    // The won final may also have earned a car, and its card has to be closed before the way on is
    // pressed.
    if (Shown("PanelUnlockCar")) Tap("PanelUnlockCar/Card/BtnOk");
    Tap("PanelSucceed/BtnNextLevel");
    FollowScene();
    if (SceneAsked() == 2) {  // this big level offers a trial again: declined
        // Five seconds cover the waits for both buttons: 1.7 for the offer and 3.1 more for the
        // decline make 4.8.
        StepSeconds(5);
        Tap("PanelTryCar/BtnNo");
        FollowScene();
    }
    for (int i = 0; i < 60 * 20 && !control()->gameGo; ++i) Step();

    // The next qualifier: the player's own car, exactly as stored.
    EXPECT_EQ(control()->playerMessages[0]->carMessage.carFBXID, 4);
    EXPECT_FALSE(dm().isShiYong);
    // Equal speed shows that the stored upgrades, speed 2 and acceleration 1, are applied again
    // and that nothing of the lent car is left.
    EXPECT_FLOAT_EQ(FindComponent<WheelDriveMy>("PlayerCar")->MaxSpeed, ownSpeed);
    model = Find("PlayerCar/Model")->transform()->GetChild(2);
    EXPECT_EQ(DataManager::FindDeepChild(model, "cheshen")->gameObject()->GetComponent<MeshRenderer>()->material->name, ownMaterial);
    EXPECT_EQ(storedKeys(), before);
    EXPECT_FALSE(PlayerPrefs::HasKey(StaticConfig::Key(keys.unlockCar, car))) << "a trial gives no car";
}

}  // namespace
