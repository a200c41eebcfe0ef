#pragma once
#include <string>

#include "core/StaticConfig.h"
#include "localization/Language.h"
#include "platform/core/GameObject.h"
#include "tests/game/race/RaceTest.h"
#include "tests/support/UiDriver.h"

// Scene 0 as the game ships it (its "Canvas" and panels) on a small served track: two
// gates, a qualifier's three racers for an even race index, a final's two for an odd one.
class RaceScreenTest : public RaceTest {
protected:
    void SetUp() override;

    // Serves the track of `race` and opens scene 0 on that race with `panelState`.
    void OpenRace(int race, int panelState = 1);
    // Steps until the loading animation has handed over to the countdown.
    bool ReachCountdown();
    // Steps through the countdown too: the race runs (or the guide waits).
    bool ReachRace();

    bool Active(const std::string& path) const;
    std::string TextAt(const std::string& path) const { return UiDriver::ReadText(path); }
    // The profile's choice of language ("English" or "ChineseSimplified" follows).
    using Language = Script::Localization::Language;
    void UseLanguage(Language language);
    // Both guides done, so the power-up buttons are part of the in-race panel.
    void FinishGuides();
    static std::string StockKey(int propId);
};
