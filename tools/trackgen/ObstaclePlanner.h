#pragma once
#include "tools/trackgen/FairWindows.h"
#include "tools/trackgen/ObstacleKinds.h"

// One obstacle of a race, analysed: its pass zone, the opponents' windows on the two outer
// lanes, and the player lane's clear windows for the bot. Obstacle space as in
// ObstacleKinds.h; z is also the distance along every lane from the crossing (obstacles
// stand on flat straight road).
struct ObstaclePlan {
    bool ok = false;
    float speed = 1;      // playback speed (slowed down when no fair window was found)
    float period = 1;     // seconds per cycle
    int slowdowns = 0;
    int erosionSteps = 0;
    PassZone zone;        // "Barrier" trigger along z
    float dangerStart = 0, dangerEnd = 0;  // car-centre positions that can touch
    Windows lane1, lane2;  // BarrierCycle begin1/end1 and begin2/end2
    Windows playerClear;  // clear windows of the player's strip
    float stripMin = 0, stripMax = 0;  // the player's strip, car-centre positions
};

// `playerLane`: lateral offset of the player's lane (middle in a qualifier, right in a
// final). Slows the obstacle down, a tenth at a time, until every lane is fair.
// `marginSeconds`: how far inside the fair phases the opponents' windows are cut.
// `playerSpare`: seconds the player's longest clear window must outlast the slowest car's
// crossing of its strip.
ObstaclePlan PlanObstacle(const ObstacleKind& kind, float speed, const SpeedModel& ai1, const SpeedModel& ai2,
                          float playerLane, float marginSeconds = 0.06f, float playerSpare = 0.15f);
