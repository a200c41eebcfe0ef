// The bot run of the whole game: what ends it as stuck or broken, and a short playthrough
// from an empty profile through the real screens.
#include <gtest/gtest.h>

#include <sstream>

#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "dev/Playthrough.h"
#include "dev/ScreenBots.h"
#include "platform/core/Debug.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiDriver.h"

namespace {

// Two screens without a way on: one with nothing to tap, one whose only button leads
// nowhere (its bot keeps tapping it).
const char* kDeadEnds = R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [720, 1280]}],
    "children": [
      {"name": "PanelNoWayOut", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"type": "Image"}]},
      {"name": "PanelTapForNothing", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"type": "Image"}],
       "children": [{"name": "BtnNothing", "components": [{"type": "RectTransform", "sizeDelta": [300, 120]},
         {"type": "Image"}, {"type": "Button"}]}]}]}]})";

int nothingTaps = 0;
REGISTER_SCREEN_BOT(PanelTapForNothing) {
    if (ctx.framesOpen % 60 == 0 && ctx.pointer.Tap(ctx.Path("BtnNothing"))) ++nothingTaps;
}

class PlaythroughTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventCenter::m_EventDict.clear();
        DataManager::Instance();
        ClearLogs();
    }
    void TearDown() override {
        EngineTest::TearDown();
        EventCenter::m_EventDict.clear();
    }
    // Steps until the run is over (done or failed) or `seconds` of game time passed.
    bool RunFor(Playthrough& run, double seconds) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames && !run.done() && !run.failed(); ++i) Step();
        return run.done() || run.failed();
    }
    Playthrough& OpenDeadEnd(const char* panel) {
        Playthrough& run = Playthrough::Install(engine(), {});
        LoadSceneJson(kDeadEnds);
        Find(std::string("Canvas/") + panel)->SetActive(true);
        return run;
    }
};

TEST_F(PlaythroughTest, AScreenWithNothingToTapEndsTheRunNamingIt) {
    Playthrough& run = OpenDeadEnd("PanelNoWayOut");
    ASSERT_TRUE(RunFor(run, 30));
    EXPECT_TRUE(run.failed());
    EXPECT_NE(run.failure().find("no possible tap"), std::string::npos) << run.failure();
    EXPECT_NE(run.failure().find("PanelNoWayOut"), std::string::npos) << run.failure();
    EXPECT_LT(Time::time(), 12) << "a few seconds are a screen's right, not two minutes";
    std::ostringstream summary;
    EXPECT_EQ(run.Finish(summary), 1);
    EXPECT_NE(summary.str().find("NOT completed"), std::string::npos);
}

TEST_F(PlaythroughTest, AButtonThatLeadsNowhereEndsTheRunAfterTwoMinutes) {
    nothingTaps = 0;
    Playthrough& run = OpenDeadEnd("PanelTapForNothing");
    ASSERT_FALSE(RunFor(run, 100)) << run.failure();
    EXPECT_GT(nothingTaps, 50) << "the bot had a button and pressed it";
    ASSERT_TRUE(RunFor(run, 30));
    EXPECT_NE(run.failure().find("nothing changed on"), std::string::npos) << run.failure();
    EXPECT_NE(run.failure().find("PanelTapForNothing"), std::string::npos) << run.failure();
}

TEST_F(PlaythroughTest, AnErrorLineEndsTheRunNamingTheScreen) {
    Playthrough& run = OpenDeadEnd("PanelTapForNothing");
    Step(30);
    ASSERT_FALSE(run.failed()) << run.failure();
    Debug::LogError("the gold went missing");
    Step();
    ASSERT_TRUE(run.failed());
    EXPECT_NE(run.failure().find("PanelTapForNothing"), std::string::npos) << run.failure();
    EXPECT_NE(run.failure().find("the gold went missing"), std::string::npos) << run.failure();
    EXPECT_TRUE(ErrorContains("the gold went missing")) << "the line still reaches the log";
}

TEST_F(PlaythroughTest, AProfileBeyondTheLastLevelAskedForHasNothingToPlay) {
    DataManager::Instance().leve = 10;  // big level 6
    Playthrough::Options options;
    options.untilLevel = 5;
    Playthrough& run = Playthrough::Install(engine(), options);
    EXPECT_TRUE(run.done());
    std::ostringstream summary;
    EXPECT_EQ(run.Finish(summary), 0);
}

// From an empty profile through three big levels and the bonus level after the second
// (bonus levels come every two big levels here), only by tapping the screens' buttons.
TEST_F(PlaythroughTest, EmptyProfileThroughThreeBigLevelsAndABonusLevel) {
    DataManager& dm = DataManager::Instance();
    dm.jiangLiTiaoJian = 2;
    Playthrough::Options options;
    options.seed = 5;
    options.untilLevel = 3;
    Playthrough& run = Playthrough::Install(engine(), options);
    LoadScene(0);
    // Each big level takes two races of under a minute plus their screens.
    RunFor(run, 3600);
    EXPECT_TRUE(run.done()) << run.failure();
    EXPECT_FALSE(run.failed()) << run.failure();
    EXPECT_TRUE(errors().empty()) << errors().front();
    std::ostringstream summary;
    EXPECT_EQ(run.Finish(summary), 0) << summary.str();
    const PlaythroughReport::Level totals = run.report().Totals();
    EXPECT_GE(totals.wins, 6) << summary.str();
    EXPECT_EQ(PlayerPrefs::GetInt(StaticConfig::Instance().levelInfoKey), 6) << "big level 4's qualifier is next";
    EXPECT_EQ(run.report().levels().back().bigLevel, 4) << summary.str();
    EXPECT_GE(totals.bonusLevels, 1) << summary.str();
    EXPECT_FLOAT_EQ(run.report().levels().back().goldAfter, PlayerPrefs::GetFloat(StaticConfig::Instance().gold));
    EXPECT_FALSE(run.report().analytics().empty());

    // The file form: the JSON document, then the summary.
    std::string error;
    const std::string json = run.report().Json();
    const JsonValue doc = JsonValue::Parse(json, &error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_NE(doc.Find("totals"), nullptr);
    EXPECT_EQ(doc.Find("totals")->Find("wins")->asInt64(), totals.wins);
    EXPECT_TRUE(doc.Find("completed")->asBool());
    EXPECT_EQ(doc.Find("levels")->size(), run.report().levels().size());
}

// A level replayed from the home screen's list: the bots race it through its screens and
// return home, which puts the player's own level back; the stored progress never moved.
TEST_F(PlaythroughTest, AReplayFromTheLevelListLeavesTheStoredProgressAlone) {
    const StaticConfig& keys = StaticConfig::Instance();
    DataManager& dm = DataManager::Instance();
    PlayerPrefs::SetInt(keys.levelInfoKey, 6);  // big level 4
    PlayerPrefs::SetInt(keys.guide, 1);
    dm.leve = 6;
    Playthrough::Options options;
    options.seed = 2;
    Playthrough& run = Playthrough::Install(engine(), options);
    LoadScene(0);
    Step(5);  // the home bot looks a second before it acts: the player is quicker
    ASSERT_TRUE(UiDriver::Click("Canvas/PanelMain/BtnLevels")) << UiDriver::lastError();
    Step(5);
    ASSERT_TRUE(UiDriver::Click("Canvas/PanelLevelsList/Card/Viewport/Content/BtnLevel2/btn_Level")) << UiDriver::lastError();
    ASSERT_TRUE(dm.isSelectLevel);
    // Qualifier and final of big level 2, then home.
    bool raced = false;
    for (int frame = 0; frame < 60 * 600 && !run.failed(); ++frame) {
        Step();
        raced = raced || (dm.isSelectLevel && dm.leve == 3);
        GameObject* home = Find("Canvas/PanelMain");
        if (raced && home && home->activeInHierarchy()) break;
    }
    ASSERT_FALSE(run.failed()) << run.failure();
    ASSERT_TRUE(raced) << "the final of the replayed level was reached";
    EXPECT_FALSE(dm.isSelectLevel);
    EXPECT_EQ(dm.leve, 6);
    EXPECT_EQ(PlayerPrefs::GetInt(keys.levelInfoKey), 6);
    EXPECT_EQ(run.report().Totals().replays, 2) << "qualifier and final, counted apart from the player's own races";
    EXPECT_EQ(run.report().Totals().attempts, 0);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
