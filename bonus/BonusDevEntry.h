#pragma once
#include "bonus/BonusDevDriver.h"

class Engine;

// The developer entry "lineracer --race-bonus K": plays bonus level K straight away, in a
// window or headless, by hand or with the bot. The level is the real one: its gold and
// the end panel's cards are paid into the profile.
class BonusDevEntry {
public:
    struct Options {
        int bonus = 0;
        bool autoplay = false;
        double maxSeconds = 300;  // headless: give up after this much level time
    };

    // Sets the profile in memory for bonus level K (the level it is owed after) and loads
    // scene 1 with the driver. False, logged, when the level cannot be built.
    static bool Start(Engine& engine, const Options& options);
    // Headless: Start, then frames until all three copies have ended (or maxSeconds pass).
    static bool RunHeadless(Engine& engine, const Options& options, BonusDevDriver::Outcome& outcome);
};
