/*
 * Sets up the race data, loads the scene and steps it to a wanted point for the race screen tests.
 * The track and the data go in before LoadScene, because the panels read them as they open. The
 * waiting helpers return false on a timeout, so callers assert them.
 */
#include "tests/game/ui/race/RaceScreenTest.h"

#include <algorithm>

#include "platform/core/Transform.h"

void RaceScreenTest::SetUp() {
    RaceTest::SetUp();
    AddCars();
}

void RaceScreenTest::OpenRace(int race, int panelState) {
    ServeGateTrack(race);
    dm().leve = race;
    dm().jueSai = race % 2 == 1;
    dm().panelState = panelState;
    // No bonus level owed, or the race scene would hand over to it.
    if (dm().jiangLiTiaoJian > 0) dm().jiangLiLevel = std::max(dm().jiangLiLevel, race / 2 / dm().jiangLiTiaoJian);
    LoadScene(0);
    Step();
}

// A path with no object also gives false, so a negative check does not prove that the object
// exists.
bool RaceScreenTest::Active(const std::string& path) const {
    GameObject* go = Find(path);
    return go && go->activeInHierarchy();
}

bool RaceScreenTest::ReachCountdown() {
    // Ten seconds leave room for the loading panel's fallback, which comes at about five.
    return StepUntil([&] { return Active("Canvas/PanelReady"); }, 10);
}

bool RaceScreenTest::ReachRace() {
    if (!ReachCountdown()) return false;
    return StepUntil([&] { return !Active("Canvas/PanelReady"); }, 5);
}

void RaceScreenTest::UseLanguage(Language language) {
    PlayerPrefs::SetInt(StaticConfig::Instance().language, static_cast<int>(language));
}

void RaceScreenTest::FinishGuides() {
    PlayerPrefs::SetInt(StaticConfig::Instance().guidePropHuDun, 0);
    PlayerPrefs::SetInt(StaticConfig::Instance().guidePropChongFeng, 0);
}

std::string RaceScreenTest::StockKey(int propId) { return StaticConfig::Key(StaticConfig::Instance().propNumber, propId); }
