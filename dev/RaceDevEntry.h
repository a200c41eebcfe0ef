#pragma once
#include <cstdint>
#include <string>

#include "dev/RaceRecorder.h"

class Engine;

// The developer entry "lineracer --race INDEX": plays one race of the level sequence
// straight away, through its matching screen and countdown, in a window or headless, by
// hand or with the screen bots.
class RaceDevEntry {
public:
    struct Options {
        int race = 0;            // race index: even a qualifier, odd its final
        bool autoplay = false;   // the screen bots press the panels' buttons
        float skill = 1;         // the bot's skill: 1 perfect, 0.5 an average player
        uint64_t seed = 1;       // the bot's own draws
        double maxSeconds = 300; // headless: give up after this much race time
    };

    // Sets the profile in memory for that race (a final is entered as if its qualifier
    // was won; no bonus level is owed) and loads scene 0 on its matching screen with the
    // race recorder, so the normal frame loop then plays it. False, logged, when the race
    // cannot be built.
    static bool Start(Engine& engine, const Options& options);
    // Headless: Start, then frames at the fixed frame time until the race is decided (or
    // maxSeconds pass). Fills `outcome`; false when the race could not be started.
    static bool RunHeadless(Engine& engine, const Options& options, RaceRecorder::Outcome& outcome);
};
