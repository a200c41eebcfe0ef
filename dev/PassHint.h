#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

// Where and when the player's lane is clear at one obstacle. The track generator writes
// one entry per obstacle on the player's line; the bot (RaceBot) plans the drive button
// from them. The game rules never read these.
//
// JSON form of one entry:
//   {"distance": 212.5, "halfLength": 3.2, "begin": [0.1, 0.6], "end": [0.35, 0.9],
//    "period": 2.0, "barrier": "Road/Piece4/Hammer/Barrier"}
struct PassHintEntry {
    // Distance along the assembled player line ("CurvayPlayerCar" of the instance) of the
    // middle of the strip the moving parts sweep across the lane.
    float distance = 0;
    // The car's follower point is within reach of the moving parts while it is closer
    // than this to `distance` (the car's own half length included), in line units.
    float halfLength = 2;
    // The strip is clear while the obstacle's cycle fraction f satisfies
    // begin[i] < f < end[i] for some i; a window over the cycle's end is given as two.
    std::vector<float> begin;
    std::vector<float> end;
    // Seconds per cycle at the obstacle's playback speed (for reference; the bot reads the
    // live animator when `barrier` resolves).
    float period = 1;
    // Path from the track root to the obstacle's "Barrier" object (its BarrierCycle names
    // the animator whose normalised time is the phase). Empty: phase 0 at scene start.
    std::string barrier;
    // Cycle fraction at scene start, used when `barrier` is empty or does not resolve.
    float phaseAtStart = 0;
};

// On the root of a track template, next to Track. Entries in ascending `distance`.
class PassHint : public Behaviour {
public:
    std::vector<PassHintEntry> passes;
};
