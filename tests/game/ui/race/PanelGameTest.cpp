/*
 * Checks the race screen's panel against a running race: the drive and power-up buttons, the gold
 * and price texts, the progress bars, the hint and the level strip. Most tests open a race through
 * the fixture, change the shared data manager or the stored preferences, and then read the panel.
 * Writing a preference does not redraw the panel; a gold change or an UpdateProp broadcast does,
 * so the order of these steps matters. Power-up 0 is the shield and 1 is the charge throughout.
 */
#include "core/EventCenter.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "race/MotorControllerMy.h"
#include "tests/game/ui/race/RaceScreenTest.h"
#include "ui/race/LevelLabels.h"
#include "ui/race/PanelGame.h"

namespace {

class PanelGameTest : public RaceScreenTest {
protected:
    static constexpr const char* kGame = "Canvas/PanelGame";
    std::string Path(const std::string& child) const { return std::string(kGame) + "/" + child; }
    PanelGame* panel() { return FindComponent<PanelGame>(kGame); }
    // The race under way with both power-up buttons on the panel.
    void StartRace(int race = 0) {
        // The guides are finished before the race opens, because the power-up buttons stay hidden
        // while their guides are open.
        FinishGuides();
        OpenRace(race);
        ASSERT_TRUE(ReachRace());
        ASSERT_TRUE(control()->gameGo);
    }
    // A missing text gives the clear colour, which is neither the red nor the white the tests
    // expect, so the check fails instead of crashing.
    Color PriceColour(const std::string& button) {
        auto* t = FindComponent<Text>(Path(button + "/Txt_price"));
        return t ? t->color : Color::clear();
    }
};

TEST_F(PanelGameTest, HoldingTheDriveButtonDrivesTheCar) {
    StartRace();
    auto* motor = Motor<MotorControllerMy>("PlayerCar");
    ASSERT_TRUE(motor);
    EXPECT_FALSE(dm().btnMouseDown);
    ASSERT_TRUE(UiDriver::Press(Path("BtnDrive"))) << UiDriver::lastError();
    EXPECT_TRUE(dm().btnMouseDown);
    StepSeconds(1);
    const float driving = motor->Speed();
    EXPECT_GT(driving, 1);
    ASSERT_TRUE(UiDriver::Release(Path("BtnDrive"))) << UiDriver::lastError();
    EXPECT_FALSE(dm().btnMouseDown);
    StepSeconds(0.3);
    // Only a drop in speed is asked for, since after 0.3 seconds the car may still be rolling.
    EXPECT_LT(motor->Speed(), driving) << "released: the car brakes";
}

TEST_F(PanelGameTest, KeysAndPadButtonsPressTheOnScreenButtons) {
    StartRace();
    InputState& input = engine().input();
    for (KeyCode key : {KeyCode::Space, KeyCode::GamepadA}) {
        SCOPED_TRACE(static_cast<int>(key));
        // The key is set straight in the input state and stays down until the test clears it, so
        // each press needs its own release.
        input.keys[static_cast<int>(key)] = true;
        Step(2);
        EXPECT_TRUE(dm().btnMouseDown);
        input.keys[static_cast<int>(key)] = false;
        Step(2);
        EXPECT_FALSE(dm().btnMouseDown);
    }
    // Q takes the charge (bought with gold: no stock yet).
    dm().AddGold(500);
    // Read after the gift, so the check below sees the price of the charge and nothing else.
    const float gold = dm().GetGold();
    input.keys[static_cast<int>(KeyCode::Q)] = true;
    Step(2);
    input.keys[static_cast<int>(KeyCode::Q)] = false;
    Step(2);
    EXPECT_TRUE(dm().kaiQiChongFeng);
    EXPECT_FLOAT_EQ(dm().GetGold(), gold - static_cast<float>(dm().propData[1].useCoin));
    // A key does nothing to a button that is covered: the guide lies over the panel.
    Find("Canvas/PanelPropGuide")->SetActive(true);
    input.keys[static_cast<int>(KeyCode::Space)] = true;
    Step(2);
    EXPECT_FALSE(dm().btnMouseDown);
    input.keys[static_cast<int>(KeyCode::Space)] = false;
}

// A release counts only for the button that got the press. Space goes down on the drive button and
// comes up while the guide lies on top, so the drive button must let go and the claim button must
// ignore it.
TEST_F(PanelGameTest, AKeyHeldWhenAButtonAppearsDoesNotPressIt) {
    StartRace();
    InputState& input = engine().input();
    const int space = static_cast<int>(KeyCode::Space);
    // Starting from an empty stock makes a claim visible: it stays 0 after the old release and
    // becomes 2 after a fresh press.
    PlayerPrefs::SetInt(StockKey(0), 0);
    input.keys[space] = true;  // driving with Space
    Step(2);
    ASSERT_TRUE(dm().btnMouseDown);
    Find("Canvas/PanelPropGuide")->SetActive(true);  // the guide and its claim button come up
    Step(2);
    input.keys[space] = false;
    Step(2);
    EXPECT_FALSE(dm().btnMouseDown) << "the drive button gets its release";
    EXPECT_EQ(PlayerPrefs::GetInt(StockKey(0)), 0) << "the release claimed nothing";
    input.keys[space] = true;  // a fresh press does
    Step(2);
    input.keys[space] = false;
    Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt(StockKey(0)), 2);
}

// One press of a power-up button, from each starting state: what it costs and whether
// the power-up comes on.
TEST_F(PanelGameTest, PowerUpPurchasesAndRefusals) {
    // The two power-ups differ in one rule that the last rows pin down: a car being pushed back
    // can still switch on the charge, but the shield is refused and its piece is kept. A power-up
    // that is already on costs neither stock nor gold.
    struct Case {
        const char* what;
        int prop;             // 1 the charge, 0 the shield
        int stock;            // -1: no stock key at all
        float gold;
        bool alreadyOn, pushedBack;
        bool on;              // switched on by this press
        int stockAfter;
        bool paid;            // the price was taken
    } cases[] = {
        {"charge from stock", 1, 1, 0, false, false, true, 0, false},
        {"charge bought", 1, 0, 500, false, false, true, 0, true},
        {"charge, no key, bought", 1, -1, 500, false, false, true, 0, true},
        {"charge, gold short", 1, 0, 10, false, false, false, 0, false},
        {"charge already on", 1, 1, 500, true, false, true, 1, false},
        {"charge while pushed back", 1, 1, 500, false, true, true, 0, false},
        {"shield from stock", 0, 1, 0, false, false, true, 0, false},
        {"shield bought", 0, 0, 500, false, false, true, 0, true},
        {"shield, gold short", 0, 0, 10, false, false, false, 0, false},
        {"shield already on", 0, 1, 500, true, false, true, 1, false},
        {"shield while pushed back", 0, 1, 500, false, true, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRace();
        if (c.stock < 0) PlayerPrefs::DeleteKey(StockKey(c.prop));
        else PlayerPrefs::SetInt(StockKey(c.prop), c.stock);
        // Taking away whatever is there first leaves exactly the row's amount, whatever the race
        // began with.
        dm().SubGold(dm().GetGold());
        dm().AddGold(c.gold);  // the buttons refresh on the new gold
        // A reference, so the line below sets the data manager's own switch and the check after
        // the click reads what the button did to it.
        bool& flag = c.prop == 1 ? dm().kaiQiChongFeng : dm().kaiQiHuDun;
        flag = c.alreadyOn;
        dm().tuiHui = c.pushedBack;
        GameObject* effect = c.prop == 1 ? control()->chongCiTeXiao : control()->hunDunTeXiao;
        // Hidden by hand, so if the effect is active afterwards the click has shown it. In the
        // "already on" rows it must stay hidden, as nothing is switched on again.
        effect->SetActive(false);
        // Created after the setup, so only broadcasts caused by the click are counted.
        EventCounter props(EventTypeGame::UpdateProp);
        const std::string button = c.prop == 1 ? "BtnChongFeng" : "BtnHuDun";
        // The result is not checked, because in several rows the button is meant to refuse.
        UiDriver::Click(Path(button));
        EXPECT_EQ(flag, c.on);
        EXPECT_EQ(effect->activeSelf(), c.on && !c.alreadyOn) << "the effect comes with the switch";
        // In the row without a key the purchase must leave a stored 0; the fallback of -1 would
        // show that the key is still missing.
        EXPECT_EQ(PlayerPrefs::GetInt(StockKey(c.prop), -1), c.stockAfter);
        EXPECT_FLOAT_EQ(dm().GetGold(), c.gold - (c.paid ? static_cast<float>(dm().propData[c.prop].useCoin) : 0));
        // "charge from stock" expects one broadcast; "charge bought" expects none, and neither do
        // the refused rows or those already on.
        EXPECT_EQ(props.count, c.on && !c.alreadyOn && !c.paid ? 1 : 0) << "a used piece refreshes the buttons";
        // Set back so that a pushed-back row does not carry over into the next one.
        dm().tuiHui = false;
    }
}

TEST_F(PanelGameTest, APriceTooHighIsRedUntilTheGoldIsThere) {
    StartRace();
    PlayerPrefs::SetInt(StockKey(1), 0);
    const float price = static_cast<float>(dm().propData[1].useCoin);
    dm().SubGold(dm().GetGold());
    // Ten short of the price. The stock was emptied before this, so the refresh that comes with
    // the gold shows the price instead of a count.
    dm().AddGold(price - 10);
    EXPECT_TRUE(Active(Path("BtnChongFeng/Txt_price")));
    EXPECT_FALSE(Active(Path("BtnChongFeng/Txt_propNumber")));
    EXPECT_EQ(TextAt(Path("BtnChongFeng/Txt_price")), std::to_string(dm().propData[1].useCoin));
    EXPECT_EQ(PriceColour("BtnChongFeng"), Color::red());
    EXPECT_FALSE(UiDriver::IsInteractable(Path("BtnChongFeng")));
    UiDriver::Click(Path("BtnChongFeng"));
    EXPECT_FALSE(dm().kaiQiChongFeng);
    // Now the gold equals the price exactly, which is enough: the text turns white, and buying
    // leaves 0.
    dm().AddGold(10);
    EXPECT_EQ(PriceColour("BtnChongFeng"), Color::white());
    EXPECT_TRUE(UiDriver::IsInteractable(Path("BtnChongFeng")));
    EXPECT_EQ(TextAt(Path("Gold/TxtGold")), std::to_string(dm().propData[1].useCoin));
    UiDriver::Click(Path("BtnChongFeng"));
    EXPECT_TRUE(dm().kaiQiChongFeng);
    EXPECT_EQ(TextAt(Path("Gold/TxtGold")), "0");
}

TEST_F(PanelGameTest, AStockShowsItsCountAndEachUseTakesOne) {
    // Stored before the race opens, so the count is there from the panel's first refresh without a
    // broadcast.
    PlayerPrefs::SetInt(StockKey(1), 3);
    StartRace();
    EXPECT_TRUE(Active(Path("BtnChongFeng/Txt_propNumber")));
    EXPECT_FALSE(Active(Path("BtnChongFeng/Txt_price")));
    EXPECT_EQ(TextAt(Path("BtnChongFeng/Txt_propNumber")), "3 left");
    UiDriver::Click(Path("BtnChongFeng"));
    EXPECT_EQ(PlayerPrefs::GetInt(StockKey(1)), 2);
    EXPECT_EQ(TextAt(Path("BtnChongFeng/Txt_propNumber")), "2 left");
    // The first click left the charge running, so this one must not take a second piece.
    UiDriver::Click(Path("BtnChongFeng"));
    EXPECT_EQ(PlayerPrefs::GetInt(StockKey(1)), 2) << "refused while the charge runs";
}

TEST_F(PanelGameTest, ThePushBackFreezesTheChargeButton) {
    StartRace();
    // Only the preference changes here, so the button still shows the price. The first broadcast
    // comes during the push-back and must leave it so; the same broadcast afterwards brings up the
    // count.
    PlayerPrefs::SetInt(StockKey(1), 2);
    dm().tuiHui = true;
    EventCenter::Broadcast(EventTypeGame::UpdateProp);
    EXPECT_TRUE(Active(Path("BtnChongFeng/Txt_price"))) << "not refreshed while pushed back";
    dm().tuiHui = false;
    EventCenter::Broadcast(EventTypeGame::UpdateProp);
    EXPECT_TRUE(Active(Path("BtnChongFeng/Txt_propNumber")));
}

TEST_F(PanelGameTest, ThePowerUpButtonsFollowTheGuides) {
    // A guide counts as done once its key holds 0 and as open while the key is missing. The
    // shield's button is tried in both states, while the charge's guide is open at the start of
    // each pass.
    for (bool shieldDone : {false, true}) {
        PlayerPrefs::DeleteKey(StaticConfig::Instance().guidePropChongFeng);
        if (shieldDone) PlayerPrefs::SetInt(StaticConfig::Instance().guidePropHuDun, 0);
        else PlayerPrefs::DeleteKey(StaticConfig::Instance().guidePropHuDun);
        dm().propData[0].guide = 100;
        dm().propData[1].guide = 100;
        OpenRace(0);
        ASSERT_TRUE(ReachRace());
        EXPECT_EQ(Active(Path("BtnHuDun")), shieldDone);
        EXPECT_FALSE(Active(Path("BtnChongFeng")));
        PlayerPrefs::SetInt(StaticConfig::Instance().guidePropChongFeng, 0);
        // The stored key alone does not show the button; the panel looks at it again on this
        // broadcast.
        EventCenter::Broadcast(EventTypeGame::UpdateProp);
        EXPECT_TRUE(Active(Path("BtnChongFeng")));
    }
    // The bonus level keeps whatever its scene gives the buttons.
    dm().jiangLiGuan = true;
    // The shield's guide is done by now, so outside the bonus level this broadcast would show the
    // button again.
    Find(Path("BtnHuDun"))->SetActive(false);
    EventCenter::Broadcast(EventTypeGame::UpdateProp);
    EXPECT_FALSE(Active(Path("BtnHuDun")));
    dm().jiangLiGuan = false;
}

TEST_F(PanelGameTest, TheProgressBarsFollowTheRacers) {
    // Car materials are named by their colour; the helmet takes it.
    Material paint("1E88E5_body");
    // Race 0 uses the group JinDu3 and race 1 the group JinDu2; the other group must be hidden.
    for (int race : {0, 1}) {
        SCOPED_TRACE(race);
        OpenRace(race);
        Transform* shell = DataManager::FindDeepChild(Find("PlayerCar"), "cheshen");
        ASSERT_TRUE(shell);
        // The paint goes on before the race is reached, so the panel finds it when it colours the
        // helmets.
        shell->gameObject()->GetComponent<MeshRenderer>()->material = &paint;
        ASSERT_TRUE(ReachRace());
        EXPECT_EQ(Active(Path("JinDu3")), race == 0);
        EXPECT_EQ(Active(Path("JinDu2")), race == 1);
        const std::string group = Path(race == 0 ? "JinDu3" : "JinDu2");
        UiDriver::Press(Path("BtnDrive"));
        StepSeconds(3);
        auto* bar = FindComponent<Scrollbar>(group + "/Bar0");
        ASSERT_TRUE(bar);
        auto* motor = Motor<MotorControllerMy>("PlayerCar");
        EXPECT_GT(bar->value(), 0.01f);
        // The bar shows the share of the track already driven: 50 units along a track of 1000
        // would be 0.05.
        EXPECT_NEAR(bar->value(), motor->AbsolutePosition() / motor->Length(), 0.02f);
        auto* helmet = FindComponent<Image>(group + "/Bar0/Area/TouKui");
        ASSERT_TRUE(helmet);
        // The colour is the part of the material's name before the underscore: "1E88E5_body" gives
        // #1E88E5.
        EXPECT_EQ(helmet->color, ColorUtility::Parse("#1E88E5").value());
        auto* other = FindComponent<Image>(group + "/Bar1/Area/TouKui");
        EXPECT_EQ(other->color, Color::white()) << "a shell without a material leaves the tint";
        UiDriver::Release(Path("BtnDrive"));
        shell->gameObject()->GetComponent<MeshRenderer>()->material = nullptr;  // the paint goes first
    }
}

TEST_F(PanelGameTest, ThePowerUpHintShowsForThreeSeconds) {
    StartRace();
    EXPECT_FALSE(Active(Path("ImgTiShi")));
    EventCenter::Broadcast(EventTypeGame::ShowJiNengTiShi);
    EXPECT_TRUE(Active(Path("ImgTiShi")));
    // The two checks, at 2.9 and 3.1 seconds, close in on the three seconds from both sides.
    StepSeconds(2.9);
    EXPECT_TRUE(Active(Path("ImgTiShi")));
    StepSeconds(0.2);
    EXPECT_FALSE(Active(Path("ImgTiShi")));
}

// The level strip: labels of the icons and which ones are marked.
TEST_F(PanelGameTest, TheLevelStrip) {
    // Two races make one big level, and each bonus played moves the strip on by one label. Race 10
    // with one bonus gives 10 / 2 + 1 = 6, the label "6", with its neighbours on both sides. The
    // strip stops at the ends of the list, so the current level is the first icon in race 0 and
    // the last in race 238. Bonus counts too high for the list must still give a defined strip:
    // the last three labels in race 238, blanks in race 200.
    struct Case {
        const char* what;
        int race, bonusesPlayed;
        const char* labels[3];
        bool bonus[3];
        bool reached[3];
    } cases[] = {
        {"first big level", 0, 0, {"1", "2", "3"}, {false, false, false}, {true, false, false}},
        {"a qualifier", 6, 0, {"3", "4", "5"}, {false, false, false}, {true, true, false}},
        {"the level before a bonus", 8, 0, {"4", "5", ""}, {false, false, true}, {true, true, false}},
        {"after a bonus", 10, 1, {"", "6", "7"}, {true, false, false}, {true, true, false}},
        {"a final", 11, 1, {"", "6", "7"}, {true, false, false}, {true, true, false}},
        {"the last big level", 238, 23, {"118", "119", "120"}, {false, false, false}, {true, true, true}},
        {"a profile ahead of its bonuses", 238, 40, {"118", "119", "120"}, {false, false, false}, {true, true, true}},
        {"bonus count past the list", 200, 60, {"", "", ""}, {false, false, false}, {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dm().imgLvTxt.clear();  // nothing built them: a race opened directly
        dm().jiangLiLevel = c.bonusesPlayed;
        OpenRace(c.race);
        ASSERT_TRUE(ReachCountdown());
        EXPECT_EQ(dm().imgLvTxt.size(), 143u);
        for (int i = 0; i < 3; ++i) {
            const std::string icon = Path("LevelStrip/ImgLv" + std::to_string(i));
            EXPECT_EQ(TextAt(icon + "/Label"), c.labels[i]) << i;
            // The bonus mark goes with the blank label, except in the row whose count runs past
            // the list: its labels are blank without a mark.
            EXPECT_EQ(Active(icon + "/Bonus"), c.bonus[i]) << i;
            EXPECT_EQ(Active(icon + "/Reached"), c.reached[i]) << i;
        }
    }
}

// 120 levels in groups of five make 24 groups. A blank follows each group but the last, so there
// are 120 + 23 = 143 labels.
TEST_F(PanelGameTest, LevelLabelsHaveABlankAfterEachBonusLevelButTheLast) {
    const std::vector<std::string> labels = LevelLabels::Build(dm());
    ASSERT_EQ(labels.size(), 143u);
    const std::vector<std::string> head(labels.begin(), labels.begin() + 7);
    EXPECT_EQ(head, (std::vector<std::string>{"1", "2", "3", "4", "5", "", "6"}));
    // The blank before 116 closes the group that ends with 115, and nothing follows 120.
    const std::vector<std::string> tail(labels.end() - 6, labels.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"", "116", "117", "118", "119", "120"}));
    // Four entries that Build would never produce, so a rebuild would show at once in the size.
    dm().imgLvTxt = {"built", "by", "the", "menu"};
    LevelLabels::EnsureBuilt(dm());
    EXPECT_EQ(dm().imgLvTxt.size(), 4u) << "a list the menu built stays";
}

}  // namespace
