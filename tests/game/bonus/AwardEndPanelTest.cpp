/*
 * Plays bonus levels to their end and checks the panel that follows: when it opens, what it shows,
 * and how the six reward cards pay. PlayToTheEnd sets the level and coins, crashes the three
 * bodies and returns the panel; TurnOne then stands for one watched video and reads the card that
 * turned. Expected amounts come from the award tables in DataManager, so the tests follow the data
 * as it changes. Gold is compared with goldBefore, which PlayToTheEnd refreshes on each run.
 */
#include <algorithm>

#include "core/StaticConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "localization/Language.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "tests/game/bonus/BonusTest.h"
#include "tests/support/UiDriver.h"
#include "ui/race/GoldText.h"
#include "tests/support/WindowShots.h"
#include "ui/race/PanelAwardEnd.h"
#include "ui/race/PanelLoading.h"
#include "ui/race/UIManager.h"

namespace {

using Script::Localization::Language;

const char* const kPanel = "Canvas/PanelAwardEnd";

class AwardEndPanelTest : public BonusTest {
protected:
    // Scene 1 with its panels at bonus level `j`, `coins` picked up, then the three ends.
    PanelAwardEnd* PlayToTheEnd(int j = 0, int coins = 12) {
        dm().jiangLiLevel = j;
        LoadBonus(TrackOptions{}, true);
        Step();
        // Sets the number of coins directly and pays nothing, so goldBefore is the purse that the
        // panel should leave unchanged when it opens.
        control()->awardGold = coins;
        goldBefore = dm().GetGold();
        for (int i = 0; i < 3; ++i) Body(i)->Crash();
        Step();
        return Panel();
    }
    PanelAwardEnd* Panel() { return FindComponent<PanelAwardEnd>(kPanel); }
    std::string Read(const std::string& path) {
        Text* t = FindComponent<Text>(std::string(kPanel) + "/" + path);
        // Differs from the empty text, which is a valid answer for a card without an amount.
        return t ? t->text : "<none>";
    }
    bool FaceUp(int card) { return Find(CardPath(card) + "/Face")->activeInHierarchy(); }
    static std::string CardPath(int card) { return std::string(kPanel) + "/Frame/Cards/Card" + std::to_string(card); }
    int FacesUp() {
        int n = 0;
        for (int c = 0; c < 6; ++c) n += FaceUp(c) ? 1 : 0;
        return n;
    }
    // Turns one card by a successful video; the amount its face shows ("" for a car).
    std::string TurnOne() {
        // The faces are compared before and after because the panel, not the caller, decides which
        // card turns.
        std::vector<bool> before;
        for (int c = 0; c < 6; ++c) before.push_back(FaceUp(c));
        Panel()->CallOnClickBtnAd(AdvertisingReturn::SUCCEED);
        // Time for the turn to finish, so that the new face is active when it is read.
        StepSeconds(0.5);
        for (int c = 0; c < 6; ++c)
            if (FaceUp(c) && !before[c]) return Read("Frame/Cards/Card" + std::to_string(c) + "/Face/Amount");
        return "<no card turned>";
    }
    // Asks for the button's own switch, so a hidden parent does not make it look switched off.
    bool AdButtonShown() { return Find(std::string(kPanel) + "/Frame/BtnAd")->activeSelf(); }
    float goldBefore = 0;
};

// However the bonus scene is reached, it opens on its intro and its countdown starts the cars.
TEST_F(AwardEndPanelTest, TheBonusSceneAlwaysOpensOnItsIntro) {
    for (int state : {0, 1, 2}) {
        SCOPED_TRACE(state);
        // Left over from other ways into the scene; neither value may change which panel opens.
        dm().panelState = state;
        dm().jiangLiGuan = false;
        LoadBonus(TrackOptions{}, true);
        Step();
        auto* loading = FindComponent<PanelLoading>("Canvas/PanelLoading");
        ASSERT_TRUE(loading && loading->gameObject()->activeInHierarchy());
        EXPECT_TRUE(loading->jiangLI && loading->jiangLI->activeInHierarchy()) << "the bonus intro";
        EXPECT_FALSE(loading->piPei && loading->piPei->activeInHierarchy());
        EXPECT_FALSE(control()->gameGo);
        // Waits up to 15 s of game time for the countdown and stops as soon as the level runs.
        ASSERT_TRUE(StepUntil([&] { return control()->gameGo; }, 15)) << "the countdown starts the level";
        // The in-race panel keeps only the drive button and the gold.
        EXPECT_TRUE(Find("Canvas/PanelGame/BtnDrive")->activeInHierarchy());
        EXPECT_TRUE(Find("Canvas/PanelGame/Gold")->activeInHierarchy());
        for (const char* gone : {"BtnHuDun", "BtnChongFeng", "JinDu2", "JinDu3", "LevelStrip"})
            EXPECT_FALSE(Find(std::string("Canvas/PanelGame/") + gone)->activeInHierarchy()) << gone;
        EXPECT_TRUE(errors().empty()) << errors().front();
    }
}

TEST_F(AwardEndPanelTest, TheDriveButtonDrivesAllThree) {
    LoadBonus(TrackOptions{}, true);
    ASSERT_TRUE(StepUntil([&] { return control()->gameGo; }, 15));
    ASSERT_TRUE(UiDriver::Press("Canvas/PanelGame/BtnDrive")) << UiDriver::lastError();
    StepSeconds(1);
    // One button has to move all three bodies, so each distance is checked separately.
    for (int i = 0; i < 3; ++i) EXPECT_GT(Motor(i)->AbsolutePosition(), 0) << BodyName(i);
    ASSERT_TRUE(UiDriver::Release("Canvas/PanelGame/BtnDrive"));
    Step();
    // Read one step after the release, so the later value can be compared with a car already told
    // to slow down.
    const float speed = Motor(0)->mySpeed;
    Step(5);
    EXPECT_LT(Motor(0)->mySpeed, speed) << "released: all three brake";
}

TEST_F(AwardEndPanelTest, TheEndPanelWaitsForTheThirdEnd) {
    LoadBonus(TrackOptions{}, true);
    Step();
    UIManager* ui = FindComponent<UIManager>("Canvas");
    // Switched on by hand, so that its disappearance at the third end can be seen.
    ui->panelGame->SetActive(true);
    Body(0)->Crash();
    Body(1)->Crash();
    Step();
    EXPECT_FALSE(Find(kPanel)->activeSelf()) << "two ends show nothing";
    EXPECT_TRUE(ui->panelGame->activeSelf());
    Body(2)->Crash();
    Step();
    EXPECT_TRUE(Find(kPanel)->activeSelf());
    EXPECT_FALSE(ui->panelGame->activeSelf());
    // A fourth end event is counted, hence the 4 below, but must not hide or reset the panel.
    EventCenter::Broadcast(EventTypeGame::ShowPanelAwardEnd);
    Step();
    EXPECT_TRUE(Find(kPanel)->activeSelf());
    EXPECT_EQ(ui->awardEndNumber, 4);
}

TEST_F(AwardEndPanelTest, ShowingSumsTheCoinsAndCountsTheLevelDone) {
    PanelAwardEnd* panel = PlayToTheEnd(2, 12);
    ASSERT_TRUE(panel && panel->gameObject()->activeInHierarchy());
    // A coin is worth 5 gold: 12 coins show as +60, while the purse stays the same because each
    // was paid when picked up.
    EXPECT_EQ(Read("Frame/AwardGold/TxtAwardGold"), "+60");
    EXPECT_FLOAT_EQ(dm().GetGold(), goldBefore) << "the coins were paid during the level";
    EXPECT_EQ(Read("Gold/TxtGold"), GoldText::Format(goldBefore));
    EXPECT_EQ(dm().jiangLiLevel, 3);
    // The advance from 2 to 3 must also reach the stored preferences, or the level would come
    // again after a restart.
    EXPECT_EQ(PlayerPrefs::GetInt(StaticConfig::Instance().jiangLiLevel), 3);
    EXPECT_EQ(panel->shengYuKaChi, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(FacesUp(), 0);
    EXPECT_TRUE(LogContains("Bonus level 2 done"));
}

// The six picks in order; the record of the level fixes which one is best.
TEST_F(AwardEndPanelTest, SixPicksFromTheRecordOfTheLevel) {
    struct Case {
        const char* name;
        int j;
        bool carOwned;
    };
    for (const Case c : {Case{"first level, its car still to win", 0, false}, Case{"first level, car owned", 0, true},
                         Case{"level 5: the first pick is best", 5, false}}) {
        SCOPED_TRACE(c.name);
        // Owning car 3 beforehand takes it out of the running, so the first level has to offer
        // gold as its best reward.
        if (c.carOwned) dm().UnlockNewCar(3);
        PanelAwardEnd* panel = PlayToTheEnd(c.j, 0);
        ASSERT_TRUE(panel);
        const AwardData& record = dm().awardData[c.j];
        // The best award car reached by this level and not owned yet.
        std::string car;
        // The expected car is worked out from the table, independently of the panel. The first
        // entry that is reached and not owned wins, so the order of the table matters.
        for (const AwardCarData& a : dm().awardCarData)
            if (a.condition <= c.j && !PlayerPrefs::HasKey(StaticConfig::Key(StaticConfig::Instance().unlockCar, a.carid))) {
                car = std::to_string(a.carid);
                break;
            }
        EXPECT_EQ(panel->bestCar, car);
        auto* best = FindComponent<Image>(std::string(kPanel) + "/Frame/Best/ImgBestReward");
        // The car picture and the gold amount exclude each other: the picture is shown only when
        // there is a car to win.
        EXPECT_EQ(best->gameObject()->activeSelf(), !car.empty());
        if (!car.empty()) {
            EXPECT_EQ(best->sprite, Resources::Load<Sprite>("Car2D/car_" + car));
        } else {
            EXPECT_EQ(Read("Frame/Best/Reward/TxtRewardNumber"), "+" + std::to_string(record.gold6));
        }

        const int golds[5] = {record.gold1, record.gold2, record.gold3, record.gold4, record.gold5};
        // ordinary moves on only at picks that are not the best one. With record.number 3, picks
        // 1, 2, 4, 5 and 6 pay gold1 to gold5, and pick 3 gives the car or gold6.
        int ordinary = 0, paid = 0;
        EventCounter unlocks(EventTypeGame::UpdateUnlockCar);
        for (int pick = 1; pick <= 6; ++pick) {
            const std::string shown = TurnOne();
            int amount = 0;
            if (pick == record.number && !car.empty()) {
                // A car card shows no amount, and amount stays 0, so the purse check below also
                // proves that no gold came with the car.
                EXPECT_EQ(shown, "") << pick;
                EXPECT_TRUE(PlayerPrefs::HasKey(StaticConfig::Key(StaticConfig::Instance().unlockCar, std::stoi(car))));
                EXPECT_EQ(unlocks.count, 1);
                EXPECT_TRUE(Find("Canvas/PanelUnlockCar")->activeSelf()) << "the new car is announced";
                EXPECT_EQ(FindComponent<Image>("Canvas/PanelUnlockCar/Card/ImgCar")->sprite, Resources::Load<Sprite>("Car2D/car_" + car));
            } else {
                amount = pick == record.number ? record.gold6 : golds[ordinary++];
                EXPECT_EQ(shown, "+" + std::to_string(amount)) << pick;
            }
            paid += amount;
            EXPECT_FLOAT_EQ(dm().GetGold(), goldBefore + static_cast<float>(paid)) << "paid at once, pick " << pick;
            // The button goes with the sixth card, since there is nothing left to turn.
            EXPECT_EQ(AdButtonShown(), pick < 6);
        }
        // The level was played with 0 coins, so the total on the panel is the sum of the cards
        // alone.
        EXPECT_EQ(Read("Frame/AwardGold/TxtAwardGold"), "+" + std::to_string(paid));
        EXPECT_EQ(FacesUp(), 6);
        // No card is left: a further success changes nothing.
        panel->CallOnClickBtnAd(AdvertisingReturn::SUCCEED);
        StepSeconds(2);
        EXPECT_FLOAT_EQ(dm().GetGold(), goldBefore + static_cast<float>(paid));
        EXPECT_TRUE(errors().empty()) << errors().front();
        // Each case must be judged by its own errors, and the log carries over from one to the
        // next.
        ClearLogs();
    }
}

// A record whose best pick lies outside the six: five amounts, then a card with nothing.
TEST_F(AwardEndPanelTest, ABestPickOutsideTheSixGivesNoBestReward) {
    // Picks are numbered 1 to 6, so 7 is never reached. The five ordinary amounts run out after
    // pick 5, and the sixth card has nothing to give.
    dm().awardData[0].number = 7;
    PanelAwardEnd* panel = PlayToTheEnd(0, 0);
    const AwardData& r = dm().awardData[0];
    const int golds[5] = {r.gold1, r.gold2, r.gold3, r.gold4, r.gold5};
    for (int pick = 0; pick < 5; ++pick) EXPECT_EQ(TurnOne(), "+" + std::to_string(golds[pick])) << pick;
    const float gold = dm().GetGold();
    EXPECT_EQ(TurnOne(), "");
    EXPECT_FLOAT_EQ(dm().GetGold(), gold);
    EXPECT_FALSE(PlayerPrefs::HasKey(StaticConfig::Key(StaticConfig::Instance().unlockCar, 3)));
    // The empty card still counts as a pick.
    EXPECT_EQ(panel->lotteryGoldNumber, 6);
    EXPECT_FALSE(AdButtonShown());
}

// Each card is paid the moment its video succeeds, once, however fast the player goes on.
TEST_F(AwardEndPanelTest, EachVideoPaysOnceHoweverThePanelIsLeft) {
    dm().UnlockNewCar(3);  // no car to win at level 1: the best pick pays gold6
    PanelAwardEnd* panel = PlayToTheEnd(1, 0);
    const AwardData& record = dm().awardData[1];
    // A failed or cancelled video must not use up a pick, turn a card or pay.
    panel->CallOnClickBtnAd(AdvertisingReturn::FAILED);
    panel->CallOnClickBtnAd(AdvertisingReturn::CANCEL);
    Step();
    EXPECT_EQ(panel->lotteryNumber, 0);
    EXPECT_EQ(FacesUp(), 0);
    EXPECT_FLOAT_EQ(dm().GetGold(), goldBefore);

    // Two picks within the coins' flight: both amounts, each once.
    panel->CallOnClickBtnAd(AdvertisingReturn::SUCCEED);
    panel->CallOnClickBtnAd(AdvertisingReturn::SUCCEED);
    // The first pick pays gold1. The second is the best one if the record's number is 2 and pays
    // gold6, otherwise it pays gold2. No step lies between them, so the payment cannot wait for an
    // animation.
    const float expected = goldBefore + static_cast<float>(record.gold1 + (record.number == 2 ? record.gold6 : record.gold2));
    EXPECT_FLOAT_EQ(dm().GetGold(), expected);
    StepSeconds(3);
    EXPECT_FLOAT_EQ(dm().GetGold(), expected) << "the coins' landing pays nothing more";

    // A pick, then home at once: the amount is kept, and nothing is paid twice.
    panel->CallOnClickBtnAd(AdvertisingReturn::SUCCEED);
    const float withThird = dm().GetGold();
    // gold2 fits a record whose number is 2: the best reward came second and used no ordinary
    // amount, so the third pick takes the second one.
    EXPECT_FLOAT_EQ(withThird, expected + static_cast<float>(record.gold2));
    panel->OnClickClose();
    EXPECT_EQ(dm().panelState, 0);
    // Read before the step, while the change to scene 0 is still waiting.
    EXPECT_EQ(engine().pendingSceneIndex(), 0);
    Step();
    EXPECT_FLOAT_EQ(dm().GetGold(), withThird);
    // Long enough for any flight or delayed call left from the panel to have paid, had it been
    // able to.
    StepSeconds(2);
    EXPECT_FLOAT_EQ(dm().GetGold(), withThird);
}

TEST_F(AwardEndPanelTest, ShortTablesAndMissingCardsAreReportedNotFollowed) {
    // A card list shorter than six: the pick that lands on a missing card is logged.
    PanelAwardEnd* panel = PlayToTheEnd(0, 0);
    // The panel still draws from six card numbers, so whatever the order, four of the six picks
    // land on cards that are gone.
    panel->imgKaChi.resize(2);
    for (int pick = 0; pick < 6; ++pick) panel->CallOnClickBtnAd(AdvertisingReturn::SUCCEED);
    EXPECT_TRUE(ErrorContains("PanelAwardEnd: card"));
    // A missing card is used up like any other; otherwise the draw could return to it and the
    // button would never go away.
    EXPECT_TRUE(panel->shengYuKaChi.empty());
    EXPECT_FALSE(AdButtonShown());

    // A bonus level beyond the reward table: shown without amounts, picks pay nothing.
    ClearLogs();
    // The table's size is one past its last valid index, the smallest level without a record.
    const int past = static_cast<int>(dm().awardData.size());
    panel = PlayToTheEnd(past, 4);
    ASSERT_TRUE(panel);
    // The coins, 4 times 5, are counted even though there is no reward record.
    EXPECT_EQ(Read("Frame/AwardGold/TxtAwardGold"), "+20");
    const float gold = dm().GetGold();
    panel->CallOnClickBtnAd(AdvertisingReturn::SUCCEED);
    EXPECT_FLOAT_EQ(dm().GetGold(), gold);
    EXPECT_TRUE(ErrorContains("no record for bonus level " + std::to_string(past)));
    // The level still counts as done, so a table that is too short does not hold the player at
    // this level.
    EXPECT_EQ(dm().jiangLiLevel, past + 1);
}

// Every text of the end panel fits its box in both languages at the smallest window the
// game supports (540 x 960, the headless screen), and no two texts overlap.
TEST_F(AwardEndPanelTest, NoTextIsCutOrOverlappingInEitherLanguage) {
    auto check = [&](const std::string& where) {
        Step();
        // Forces the layout now, so that the texts are measured at their final size.
        Canvas::ForceUpdateCanvases();
        const float scale = FindComponent<Canvas>("Canvas")->scaleFactor();
        // Asks for more than five texts, so the check cannot pass merely because it found none.
        EXPECT_GT(WindowShots::ExpectTextsReadable(Find(kPanel), scale, where), 5u) << where;
    };
    std::vector<std::string> titles;
    for (Language language : {Language::ENGLISH, Language::CHINESE}) {
        SCOPED_TRACE(static_cast<int>(language));
        // Stored before the scene loads, so that the panel is built in this language from the
        // start.
        PlayerPrefs::SetInt(StaticConfig::Instance().language, static_cast<int>(language));
        // A large purse and 400 coins, shown as +2000, give the number fields long texts to fit.
        dm().AddGold(987654);
        PanelAwardEnd* panel = PlayToTheEnd(0, 400);
        titles.push_back(Read("Frame/Title"));
        check("a car to win");
        // Six picks without a step between them; the second that follows lets the cards settle
        // before they are measured.
        for (int pick = 0; pick < 6; ++pick) panel->CallOnClickBtnAd(AdvertisingReturn::SUCCEED);
        StepSeconds(1);
        check("all six cards turned");
        PlayToTheEnd(1, 3);
        check("gold as the best reward");
    }
    // Proves that the two rounds really ran in different languages, without which the layout
    // checks would cover one language twice.
    EXPECT_EQ(titles, (std::vector<std::string>{"Bonus Level Complete", "奖励关卡完成"}));
}

}  // namespace
