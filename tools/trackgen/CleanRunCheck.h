#pragma once
#include <vector>

#include "tools/trackgen/FairWindows.h"

// What a generated race promises: a player who drives it cleanly, in the slowest car,
// finishes ahead of every opponent that obeys fair advice. This plays the race along the
// three lines, one dimension only, frame by frame as the race loop does: the player brakes
// just long enough to cross each strip while it is clear, the opponents wait in the pass
// zones as their windows advise. Cheap enough to run on every track while it is generated.
class CleanRunCheck {
public:
    // Lanes by racer: 0 the player, 1 the first opponent, 2 the second.
    static constexpr int kRacers = 3;

    // One obstacle as the racers meet it. Distances are along each racer's own line.
    struct Obstacle {
        float crossing[kRacers] = {};  // line distance of the obstacle's crossing
        PassZone zone;                 // pass zone, obstacle space (along z from the crossing)
        float period = 1;              // seconds per cycle
        float sta = 0;                 // phase when the animator starts
        float stripMin = 0, stripMax = 0;  // the player's strip, obstacle space
        Windows playerClear;               // the player's clear phases
        Windows lane[kRacers];             // the opponents' windows (index 1 and 2)
    };

    struct Course {
        SpeedModel racer[kRacers];
        bool present[kRacers] = {true, true, true};
        float finish[kRacers] = {};                // line distance of the finish line
        std::vector<float> boosts[kRacers];        // line distances of the charge strips
        std::vector<Obstacle> obstacles;
        float chargeSpeed = 3, chargeDistance = 20;  // what a strip gives: extra m/s, metres
    };

    // Seconds each racer took to the finish (infinity: it never got there).
    struct Run {
        float finish[kRacers] = {};
    };

    struct Verdict {
        // Smallest lead of the clean player over any opponent, seconds, over the start
        // phases tried; negative: an opponent won.
        float lead = 0;
        float playerTime = 0;  // the player's time at the start phase that gave `lead`
        int opponent = 0;      // who came closest
    };

    explicit CleanRunCheck(Course course) : c_(std::move(course)) {}
    const Course& course() const { return c_; }

    // One race whose obstacles have been running `preRoll` seconds when the cars set off
    // (the matching screen and the countdown play before it).
    Run Play(float preRoll) const;
    // The closest race over `phases` start delays a tenth of a second apart around the
    // game's own: the check must not hang on a frame more or less before the start.
    Verdict Check(int phases = 5) const;

private:
    float PlayPlayer(float preRoll) const;
    float PlayOpponent(int racer, float preRoll) const;
    // Whether driving on from x, v at time t crosses obstacle k's strip while it is clear.
    bool HoldClears(int k, float x, float v, float t, float release, float preRoll) const;

    Course c_;
};
