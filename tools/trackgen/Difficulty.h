#pragma once
#include <string>
#include <vector>

#include "tools/trackgen/FairWindows.h"

// What a race index asks of its track. Big levels rise from 0 to 119; `d` runs from 0 to 1
// over them, and a final plays a little harder than its qualifier.
struct RaceParams {
    int index = 0;
    int bigLevel = 0;
    bool final = false;
    double d = 0;  // difficulty 0..1
    SpeedModel ai1, ai2;
    int obstacles = 2;
    // Of those, pairs standing close together (the second's pass zone just past the first's
    // parts), so their windows have to be met one after the other.
    int pairs = 0;
    double lengthTarget = 300;  // metres of road before the finish
    int boosts = 3;
    double obstacleSpeed = 0.75;  // playback speed of a typical obstacle
    float opponentMargin = 0.06f;  // seconds opponents keep from a window's edges
    float playerSpare = 0.15f;     // seconds the player's clear window outlasts a crossing
    // Seconds a clean run in the slowest car should win by: a person's run is slower, by
    // a missed window or two, and loses where that costs more than the lead.
    float cleanLeadLeast = 0, cleanLeadMost = 1e9f;
    double curveChance = 0.35, hillChance = 0.2, jumpChance = 0;
    std::vector<std::string> kinds;  // obstacle kinds this race may use
    // A kind whose first race this is: it comes first, slow, so it is met the easy way.
    std::string introducedKind;
};

RaceParams RaceParamsFor(int raceIndex);

// The bonus level after every fifth big level.
struct BonusParams {
    int index = 0;
    double d = 0;
    double length = 320;
    int obstacles = 2;
};
BonusParams BonusParamsFor(int bonusIndex);

// The slowest and the quickest car of the car table, with the charge left out: the
// player's lane hints must hold for both.
SpeedModel SlowestPlayerCar();
SpeedModel QuickestPlayerCar();
