/*
 * Wins races and checks what the success panel pays, offers and stores, and where its buttons
 * lead. Even race indexes are qualifiers, whose video gives a power-up pack; odd ones are finals,
 * whose video multiplies the gold. Most tests follow one order: mark the rating as done and the
 * trial cars as owned, win a race, read the panel's amounts, wait for the delayed button and
 * leave. The gold goes in once, either at the successful video or on leaving. Rotation counters,
 * bonus levels and reward tables live in the data manager, so tests set them there instead of
 * playing many races.
 */
#include <algorithm>
#include <set>

#include "core/StaticConfig.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "tests/game/ui/results/ResultsTest.h"
#include "ui/race/GoldText.h"
#include "ui/race/PanelSucceed.h"
#include "ui/race/PanelUnlockCar.h"

namespace {

class PanelSucceedTest : public ResultsTest {
protected:
    // Looked up at each call, because a new race brings a new scene and the panel found before is
    // gone with the old one.
    PanelSucceed* panel() { return FindComponent<PanelSucceed>("Canvas/PanelSucceed"); }
    void OwnAllTrialCars() {
        for (int id : dm().shiYongID) PlayerPrefs::SetInt(StaticConfig::Key(StaticConfig::Instance().unlockCar, id), 1);
    }
    // Past the one-time rating dialog.
    void RatingDone() { PlayerPrefs::SetInt(StaticConfig::Instance().appraise, 0); }
    const StaticConfig& keys() { return StaticConfig::Instance(); }
};

TEST_F(PanelSucceedTest, PayOutByRaceVideoAndExit) {
    // Ways the reward video can end: not asked for, watched, closed too soon, or no video to be
    // had.
    enum Video { None, Success, ClosedEarly, Unavailable };
    enum Exit { WayOn, Home };
    struct Case {
        int leve;
        Video video;
        Exit exit;
        bool interstitial;
    };
    // The rows mix both race kinds with the video results and the two exits. An interstitial is
    // tried after a closed qualifier video and after a watched final video, since both must still
    // pay correctly.
    const Case cases[] = {
        {0, None, WayOn, false},        {0, Success, WayOn, false},     {0, ClosedEarly, Home, true},
        {2, None, Home, false},         {3, None, WayOn, false},        {3, Success, WayOn, true},
        {3, ClosedEarly, WayOn, false}, {3, Unavailable, Home, false},  {5, Success, Home, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "race " << c.leve << " video " << c.video << " exit " << c.exit
                                        << (c.interstitial ? " interstitial" : ""));
        Launch(c.video == Unavailable ? std::string(kFastAds) + R"(, "fill": "never")" : kFastAds);
        // The key only has to exist, so 0 will do. It is written after the launch because the case
        // starts with a profile of its own.
        RatingDone();
        OwnAllTrialCars();
        // Race 3 leaves a remainder of 1 and is a final; race 2 leaves 0 and is a qualifier.
        const bool final = c.leve % 2 == 1;
        Play(c.leve, true);
        PanelSucceed* p = panel();
        ASSERT_TRUE(p && p->isActiveAndEnabled());
        // The amounts are copied now, since the panel is gone by the time the final sums are
        // compared.
        const int gain = p->gainGold;
        const int multiplier = p->jiangLiBeiShu;
        const int propId = p->propID, propNumber = p->propNumber;
        if (final) {
            EXPECT_GE(gain, 53);
            EXPECT_LE(gain, 66);
            EXPECT_TRUE(Shown("PanelSucceed/BtnAd"));
            EXPECT_FALSE(Shown("PanelSucceed/BtnAdProp"));
            EXPECT_EQ(TextOf("PanelSucceed/BtnAd/TxtAdGold"), "x" + std::to_string(p->jiangLiBeiShu));
            // The button shows the full product: a gain of 60 with a multiplier of 4 reads x4 and
            // +240.
            EXPECT_EQ(TextOf("PanelSucceed/BtnAd/TxtJiangLiGold"), "+" + std::to_string(gain * p->jiangLiBeiShu));
        } else {
            EXPECT_GE(gain, 36);
            EXPECT_LE(gain, 43);
            EXPECT_FALSE(Shown("PanelSucceed/BtnAd"));
            EXPECT_TRUE(Shown("PanelSucceed/BtnAdProp"));
        }
        EXPECT_EQ(TextOf("PanelSucceed/Reward/TxtAwardGold"), "+" + std::to_string(gain));
        // Taken while the panel is open and before any video, so both later credits are measured
        // from the same amount.
        const float before = StoredGold();
        const int propKeyBefore = PlayerPrefs::GetInt(StaticConfig::Key(keys().propNumber, propId), 0);

        if (c.video != None) {
            Tap(final ? "PanelSucceed/BtnAd" : "PanelSucceed/BtnAdProp");
            if (c.video == Unavailable) {
                EXPECT_TRUE(Shown("PanelTiShi")) << "the no-video tip";
            } else {
                EndVideo(c.video == Success);
            }
        }
        const bool doubled = final && c.video == Success;
        if (doubled) {
            // The product replaces the base gain instead of adding to it: 60 times 4 puts in 240,
            // not 300. The button then locks, so the same win cannot be multiplied twice.
            EXPECT_FLOAT_EQ(StoredGold(), before + gain * multiplier) << "credited when the video succeeds";
            EXPECT_FALSE(UiDriver::IsInteractable("Canvas/PanelSucceed/BtnAd"));
        } else {
            EXPECT_FLOAT_EQ(StoredGold(), before) << "nothing before the panel is left";
        }
        // A power-up pack is stored as soon as its video succeeds, without waiting for an exit; a
        // closed or missing video leaves the count as it was.
        if (!final) {
            EXPECT_EQ(PlayerPrefs::GetInt(StaticConfig::Key(keys().propNumber, propId), 0),
                      propKeyBefore + (c.video == Success ? propNumber : 0));
        }

        // The race index has already moved on while the panel is still open, before an exit is
        // chosen.
        EXPECT_EQ(dm().leve, c.leve + 1);
        StepSeconds(3.2);  // the way-on button waits for rev_wait
        // It has to be ready before the exit is tapped, because that tap decides whether an
        // interstitial comes first.
        if (c.interstitial) MakeInterstitialReady();
        const std::string way = final ? "PanelSucceed/BtnNextLevel" : "PanelSucceed/BtnContinue";
        ASSERT_TRUE(Shown(way));
        Tap(c.exit == WayOn ? way : "PanelSucceed/BtnHome");
        if (c.interstitial) {
            EXPECT_EQ(RequestedScene(), -1) << "the move waits for the interstitial";
            EXPECT_TRUE(network().showingFullScreen());
            EndVideo();
        }
        // The scene is asked for only now in the interstitial cases, once the full-screen ad has
        // ended.
        EXPECT_EQ(SceneAsked(), 0);
        EXPECT_EQ(dm().panelState, c.exit == WayOn ? 1 : 0);
        // The flag announces a final as the next race, so only Continue after a qualifier sets it.
        // Going home from race 0 leaves it unset, and the way on from race 3 leads to a qualifier.
        EXPECT_EQ(dm().jueSai, !final && c.exit == WayOn);
        EXPECT_FLOAT_EQ(StoredGold(), before + (doubled ? gain * multiplier : gain)) << "credited exactly once";
        // Winning final 3 stores 4. Winning qualifier 2 stores nothing, so the default 0 is read.
        EXPECT_EQ(PlayerPrefs::GetInt(keys().levelInfoKey, 0), final ? c.leve + 1 : 0)
            << "a won qualifier is not stored, a won final is";
    }
}

TEST_F(PanelSucceedTest, MultipliersRotateWithWonFinalsAndStartAgainAfterThirty) {
    RatingDone();
    OwnAllTrialCars();
    // Pairs of finals won so far and the expected multiplier. Count 30 gives the 4 of count 0, and
    // 31 the 4 of count 1, which shows the table starting over.
    const std::pair<int, int> rotation[] = {{0, 4}, {1, 4}, {2, 10}, {5, 7}, {29, 10}, {30, 4}, {31, 4}};
    for (auto [ciShu, multiplier] : rotation) {
        // Setting the counter directly saves thirty wins; the panel takes its multiplier from it
        // and then moves it on by one.
        dm().jiangLiCiShu = ciShu;
        Play(3, true);
        EXPECT_EQ(panel()->jiangLiBeiShu, multiplier) << "won final " << ciShu;
        EXPECT_EQ(dm().jiangLiCiShu, ciShu + 1);
    }
    // The power-up packs rotate with won qualifiers the same way.
    for (int ciShu = 0; ciShu < 5; ++ciShu) {
        dm().jiangLiDaoJuCiShu = ciShu;
        Play(0, true);
        // The remainder keeps the index inside the table: with three packs, count 4 would pick
        // pack 1.
        const SucceedPropData& pack = dm().succeedPropData[ciShu % dm().succeedPropData.size()];
        EXPECT_EQ(panel()->propID, pack.propID);
        EXPECT_EQ(TextOf("PanelSucceed/BtnAdProp/TxtPropNumber"), "+" + std::to_string(pack.numper));
    }
}

TEST_F(PanelSucceedTest, GoldRangesCoverEveryAmountAndNoOther) {
    RatingDone();
    OwnAllTrialCars();
    std::set<int> qualifier, final;
    // Forty wins of each kind collect the amounts drawn. A qualifier has 8 possible amounts, 36 to
    // 43, and a final 14, 53 to 66.
    for (int i = 0; i < 40; ++i) {
        Play(0, true);
        qualifier.insert(panel()->gainGold);
        Play(1, true);
        final.insert(panel()->gainGold);
    }
    // A set is sorted, so its two ends are the smallest and largest amounts. Asking for exact ends
    // catches a range that stops one short as well as one that goes too far.
    EXPECT_EQ(*qualifier.begin(), 36);
    EXPECT_EQ(*qualifier.rbegin(), 43);
    EXPECT_EQ(*final.begin(), 53);
    EXPECT_EQ(*final.rbegin(), 66);
    // At least 10 of the 14 amounts must turn up, so a draw that gives only the two ends does not
    // pass.
    EXPECT_GE(final.size(), 10u);
}

// However the panel is left after a successful doubling video, the multiplied gold goes
// in once and the base amount never does.
TEST_F(PanelSucceedTest, OneCreditPerVideoHoweverThePanelIsLeft) {
    // Two exits are taken while the coins still fly, and the third after they have landed.
    for (const char* exit : {"BtnHome", "BtnNextLevel", "AfterTheCoins"}) {
        SCOPED_TRACE(exit);
        Launch(kFastAds);
        RatingDone();
        OwnAllTrialCars();
        Play(3, true);
        PanelSucceed* p = panel();
        // Gold is expected to rise by this product alone, whichever exit is used.
        const int total = p->gainGold * p->jiangLiBeiShu;
        const float before = StoredGold();
        StepSeconds(3.2);
        Tap("PanelSucceed/BtnAd");
        EndVideo();
        // The shown number is still the old one although the store already holds the new sum, so
        // the text is no measure of what was paid.
        EXPECT_EQ(TextOf("PanelSucceed/Gold/TxtGold"), GoldText::Format(before)) << "the counter waits for the coins";
        // A second success report (a network that reports after the close) pays nothing more.
        p->CallOnClickBtnAd(AdvertisingReturn::SUCCEED);
        if (std::string(exit) == "AfterTheCoins") {
            // Longer than the flight of the coins, so the counter has reached the new sum.
            StepSeconds(1.5);
            EXPECT_EQ(TextOf("PanelSucceed/Gold/TxtGold"), GoldText::Format(before + total));
            Tap("PanelSucceed/BtnNextLevel");
        } else {
            Tap(std::string("PanelSucceed/") + exit);  // well within the 1.25 s of the coins
        }
        FollowScene();
        // Leaves time for a late coin callback to act, so a second credit after the exit would
        // show in the sum below.
        StepSeconds(2);
        EXPECT_FLOAT_EQ(StoredGold(), before + total);
    }
}

TEST_F(PanelSucceedTest, NextSceneAfterAWonFinal) {
    struct Case {
        int leve;            // the final won
        int bonusLevels;     // jiangLiLevel before
        bool trialCarsOwned;
        bool appraiseDone;
        const char* expect;  // "rating", "trial" or "race"
    };
    // The big level is the new race index halved: final 3 makes leve 4, so big level 2, which is
    // even and offers a trial. Final 5 makes 6, so big level 3, which goes straight on.
    const Case cases[] = {
        {1, 0, false, false, "rating"},  // the first won final: leve 2 = appraise + 1
        {1, 0, false, true, "race"},     // big level 1 (odd): straight on
        {3, 0, false, true, "trial"},    // big level 2 (even): the trial offer
        {3, 0, true, true, "race"},      // every trial car owned
        {5, 0, false, true, "race"},     // big level 3
        {7, 0, false, true, "trial"},    // big level 4
        {9, 0, false, true, "race"},     // big level 5: a bonus level is owed, no trial
        {19, 1, false, true, "trial"},   // big level 10: bonus owed and trial; the trial first
        {19, 2, false, true, "trial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "final " << c.leve << " bonus " << c.bonusLevels << " " << c.expect);
        Launch(kFastAds);
        if (c.appraiseDone) RatingDone();
        if (c.trialCarsOwned) OwnAllTrialCars();
        OpenRace(c.leve);
        // Set between opening the race and winning it, so the panel and the scene after it see
        // this count and not one from the launch.
        dm().jiangLiLevel = c.bonusLevels;
        Finish(true);
        const float before = StoredGold();
        const int gain = panel()->gainGold;
        StepSeconds(3.2);
        if (Shown("PanelUnlockCar")) Tap("PanelUnlockCar/Card/BtnOk");  // a car earned on the way
        Tap("PanelSucceed/BtnNextLevel");
        const std::string expect = c.expect;
        EXPECT_FLOAT_EQ(StoredGold(), before + gain);
        if (expect == "rating") {
            // The dialog takes the place of the panel in the same scene, so no scene is asked for
            // yet. The gold is in all the same, and the checks on the next scene do not apply.
            EXPECT_EQ(RequestedScene(), -1);
            EXPECT_TRUE(Shown("PanelAppraise"));
            EXPECT_FALSE(Shown("PanelSucceed"));
            EXPECT_TRUE(PlayerPrefs::HasKey(StaticConfig::Instance().appraise)) << "stored as the dialog opens";
            EXPECT_FALSE(dm().jueSai);
            continue;
        }
        EXPECT_EQ(SceneAsked(), expect == "trial" ? 2 : 0);
        if (expect == "race") {
            EXPECT_EQ(dm().panelState, 1);
        }
        // The race scene plays the owed bonus level before the next qualifier.
        Step();
        // Whole-number division: after final 9, big level 5 over a jiangLiTiaoJian of 5 gives 1
        // bonus level due, more than the 0 played, so one is owed. For final 19 with 2 played, 10
        // over 5 is 2 and none is owed.
        const bool owed = (c.leve + 1) / 2 / dm().jiangLiTiaoJian > c.bonusLevels;
        if (expect == "race") {
            // Scene 1 is the bonus level; with none owed, the race scene stays and asks for
            // nothing.
            EXPECT_EQ(RequestedScene(), owed ? 1 : -1);
        }
    }
}

TEST_F(PanelSucceedTest, LastFinalAndReplayedFinalLeaveOnlyTheirExits) {
    RatingDone();
    OwnAllTrialCars();
    // Race 239 is the last one, so there is nothing to go on to and leve stays where it is instead
    // of moving to 240.
    Play(239, true);
    StepSeconds(3.5);
    EXPECT_FALSE(Shown("PanelSucceed/BtnNextLevel"));
    EXPECT_FALSE(Shown("PanelSucceed/BtnContinue"));
    EXPECT_FALSE(Shown("PanelSucceed/BtnReturn"));
    EXPECT_TRUE(Shown("PanelSucceed/BtnHome"));
    EXPECT_EQ(dm().leve, 239);

    // A final replayed from the level list that would earn car 17 (big level 80).
    const int stored = PlayerPrefs::GetInt(StaticConfig::Instance().levelInfoKey, 0);
    OpenRace(159);
    // Marks the race as picked from the level list. It has to be set before the finish, because
    // the panel settles progress, unlocks and buttons when the race is won.
    dm().isSelectLevel = true;
    Finish(true);
    EXPECT_TRUE(Shown("PanelSucceed/BtnReturn")) << "at once";
    EXPECT_FALSE(Shown("PanelSucceed/BtnNextLevel"));
    EXPECT_EQ(dm().leve, 159);
    EXPECT_EQ(PlayerPrefs::GetInt(StaticConfig::Instance().levelInfoKey, 0), stored);
    EXPECT_FALSE(PlayerPrefs::HasKey(StaticConfig::Key(StaticConfig::Instance().unlockCar, 17))) << "no unlock on a replay";
    const float before = StoredGold();
    const int gain = panel()->gainGold;
    Tap("PanelSucceed/BtnReturn");
    EXPECT_EQ(RequestedScene(), 0);
    EXPECT_EQ(dm().panelState, 0);
    // A replay moves no progress and unlocks no car, yet its gold is still paid.
    EXPECT_FLOAT_EQ(StoredGold(), before + gain);
}

TEST_F(PanelSucceedTest, EarnedCarsUnlockAndAreAnnounced) {
    RatingDone();
    const std::string unlock = StaticConfig::Instance().unlockCar;
    Play(13, true);  // leve 14: big level 7, car 5 needs 8
    EXPECT_FALSE(PlayerPrefs::HasKey(StaticConfig::Key(unlock, 5)));
    EXPECT_FALSE(Shown("PanelUnlockCar"));

    Play(15, true);  // leve 16: car 5 (achievement 8)
    EXPECT_TRUE(PlayerPrefs::HasKey(StaticConfig::Key(unlock, 5)));
    EXPECT_TRUE(Shown("PanelUnlockCar"));
    auto* announce = FindComponent<PanelUnlockCar>("Canvas/PanelUnlockCar");
    ASSERT_TRUE(announce && announce->imgCar && announce->imgCar->sprite);
    EXPECT_NE(announce->imgCar->sprite->name.find("car_5"), std::string::npos);
    Tap("PanelUnlockCar/Card/BtnOk");
    EXPECT_FALSE(Shown("PanelUnlockCar"));

    // Two cars reached at once: both unlocked, the second one shown.
    PlayerPrefs::DeleteKey(StaticConfig::Key(unlock, 5));
    // Big level 20 meets both conditions, 8 and 20, while car 12 stays locked. Car 5 lost its key
    // above so that two cars fall due in one win.
    Play(39, true);  // leve 40: cars 5 (8) and 8 (20)
    EXPECT_TRUE(PlayerPrefs::HasKey(StaticConfig::Key(unlock, 5)));
    EXPECT_TRUE(PlayerPrefs::HasKey(StaticConfig::Key(unlock, 8)));
    EXPECT_FALSE(PlayerPrefs::HasKey(StaticConfig::Key(unlock, 12)));
    // The race was opened anew, so the earlier pointer belongs to a scene that is gone.
    announce = FindComponent<PanelUnlockCar>("Canvas/PanelUnlockCar");
    EXPECT_NE(announce->imgCar->sprite->name.find("car_8"), std::string::npos);
}

TEST_F(PanelSucceedTest, GoldHandlerFollowsTheShowingAndEmptyTablesPayNothingExtra) {
    RatingDone();
    OwnAllTrialCars();
    // Counts the handlers in the shared event table, which outlives a single panel; one left
    // behind would be called for a panel no longer shown.
    auto handlers = [] { return EventCenter::m_EventDict[EventTypeGame::UpdateGoldText].size(); };
    OpenRace(3);
    // Measured before the panel shows, so handlers of other objects are part of the base and only
    // the panel's own makes a difference.
    const size_t base = handlers();
    Finish(true);
    EXPECT_EQ(handlers(), base + 1);
    Find("Canvas/PanelSucceed")->SetActive(false);
    EXPECT_EQ(handlers(), base);
    Find("Canvas/PanelSucceed")->SetActive(true);
    Find("Canvas/PanelSucceed")->SetActive(false);
    Find("Canvas/PanelSucceed")->SetActive(true);
    EXPECT_EQ(handlers(), base + 1) << "one handler however often it shows";

    // Empty multiplier and pack tables: one line each, no video offer, the base gold paid.
    dm().jiangLiBeiSHu.clear();
    dm().succeedPropData.clear();
    ClearLogs();
    Play(3, true);
    EXPECT_FALSE(Shown("PanelSucceed/BtnAd"));
    EXPECT_EQ(errors().size(), 1u);
    // Cleared between the two races so that the count of one belongs to the pack table alone.
    ClearLogs();
    Play(0, true);
    EXPECT_FALSE(Shown("PanelSucceed/BtnAdProp"));
    ASSERT_EQ(errors().size(), 1u) << errors().front();
    const float before = StoredGold();
    const int gain = panel()->gainGold;
    StepSeconds(3.2);
    Tap("PanelSucceed/BtnContinue");
    EXPECT_FLOAT_EQ(StoredGold(), before + gain);
}

}  // namespace

namespace {

// What the success, failure and trial screens report, in order, with their parameters.
TEST_F(PanelSucceedTest, AnalyticsOfAWonFinalALostQualifierAndTheTrialScene) {
    RatingDone();
    // Turns an event into name:value when it has a parameter and the bare name otherwise, so a
    // sequence can be compared as plain strings.
    auto events = [] {
        std::vector<std::string> out;
        for (const AnalyticsEvent& e : SdkModule::Get().analytics().Events())
            out.push_back(e.name + (e.hasParameter ? ":" + e.parameterValue : ""));
        return out;
    };
    // Returns the events after a mark. The start is capped at the list's length, so a mark beyond
    // the end gives an empty list.
    auto since = [&](size_t from) {
        std::vector<std::string> all = events();
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    };
    auto without = [](std::vector<std::string> list, const std::string& prefix) {
        std::erase_if(list, [&](const std::string& e) { return e.starts_with(prefix); });
        return list;
    };
    Play(3, true);
    size_t mark = events().size();
    Tap("PanelSucceed/BtnAd");
    EndVideo();
    // The scene's own reports (interface changes, interstitial pacing) are left aside.
    EXPECT_EQ(without(since(mark), "Ad_Is"), (std::vector<std::string>{"过关点击3倍金币", "Ad_Reward_Any_Click:DoubleCoin",
                                                                        "Ad_Reward_Any_Finish:DoubleCoin"}));
    // The whole list is searched here because these two were sent with the win, before the mark
    // was set.
    const std::vector<std::string> all = events();
    EXPECT_NE(std::find(all.begin(), all.end(), "通关数:4"), all.end()) << "the race index after the advance";
    EXPECT_NE(std::find(all.begin(), all.end(), "Interface:Finish"), all.end());

    mark = events().size();
    Play(2, false);
    // Only what the lost race added is searched. The value in Level_Failed:2 is the race index,
    // which a loss does not move on.
    const std::vector<std::string> failed = since(mark);
    EXPECT_NE(std::find(failed.begin(), failed.end(), "Level_Failed:2"), failed.end());

    LoadScene(2);
    StepSeconds(1.7);
    mark = events().size();
    Tap("PanelTryCar/BtnTry");
    EndVideo();
    const std::vector<std::string> trial = since(mark);
    // Looks for the two events anywhere after the tap, so other reports may stand between them.
    for (const char* e : {"Ad_Reward_Any_Click:TryNewCar", "Ad_Reward_Any_Finish:TryNewCar"})
        EXPECT_NE(std::find(trial.begin(), trial.end(), e), trial.end()) << e;
}

}  // namespace
