#pragma once
#include <cstdint>

#include "dev/BonusRecorder.h"

class Engine;

// The developer entry "lineracer --race-bonus K": plays bonus level K straight away, in a
// window or headless, by hand or with the screen bots, through its intro and countdown.
// The level is the real one: its gold and the end panel's cards are paid into the profile.
class BonusDevEntry {
public:
    struct Options {
        int bonus = 0;
        bool autoplay = false;    // the screen bots play the panels
        uint64_t seed = 1;        // the bots' own draws
        double maxSeconds = 300;  // headless: give up after this much level time
    };

    // Sets the profile in memory for bonus level K (owed before the qualifier it is due at)
    // and loads scene 1 with the recorder. False, logged, when the level cannot be built.
    static bool Start(Engine& engine, const Options& options);
    // Headless: Start, then frames until all three copies have ended (or maxSeconds pass).
    static bool RunHeadless(Engine& engine, const Options& options, BonusRecorder::Outcome& outcome);
};
