#include "tools/trackgen/Difficulty.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "tools/trackgen/ObstacleKinds.h"

RaceParams RaceParamsFor(int raceIndex) {
    RaceParams p;
    p.index = raceIndex;
    p.bigLevel = raceIndex / 2;
    p.final = raceIndex % 2 == 1;
    p.d = std::clamp(p.bigLevel / 119.0, 0.0, 1.0);
    const double d = p.d;
    const double hard = p.final ? 0.04 : 0.0;  // finals: a notch up on everything timed
    // What the player has to master rises quickly at first and levels off, while the
    // kinds met late add their own: so the win rate falls evenly over the game.
    const double skill = 1 - std::pow(1 - d, 1.6);
    // The first ten big levels ask a little more than the curve alone would, so that
    // most players lose a race early and learn that the timing matters.
    const double opening = std::pow(1 - d, 8);
    // The middle of the game, where clean runs would otherwise win too easily.
    const double middle = std::sin(3.14159265 * d);

    // Opponents stay below the slowest car's top speed, so a clean run wins; but from the
    // middle on they are close enough behind that one wreck, not forgiven by a
    // misjudgement of the AI table, loses the race, and a slow clean run may too. They
    // brake about as hard as they accelerate, so arriving at full speed and driving off
    // from rest reach the parts together. Late, opponents keep closing in, so the last
    // levels stay the hardest; a final's one opponent may take the shorter lane, so it
    // closes in only over the last ten big levels. A final of the first ten big levels is
    // a notch quicker: a run there that misses one window may lose.
    const double late = p.final ? 0.0 : 0.6 * d * d;
    const double firstFinals = p.final ? std::exp(-std::pow((p.bigLevel - 7) / 3.0, 2)) : 0.0;
    // Around big level 50 the kinds met so far are well learnt and the opponents are still
    // misled now and then: they drive a little quicker there.
    const double learnt = 0.5 * std::exp(-std::pow((p.bigLevel - 50) / 12.0, 2));
    // The last big levels close in further, finals too: the clean-run check keeps the
    // slowest car's clean run ahead, so a slow or wrecked run loses more often.
    const double last = 0.6 * std::max(0.0, (p.bigLevel - 95) / 24.0);
    p.ai1.maxSpeed = static_cast<float>(14.8 + 0.7 * skill + 0.6 * opening + 0.35 * middle + late +
                                        0.35 * firstFinals + learnt + last + (p.final ? 0.1 * (1 - d) : 0.0));
    p.ai1.accel = static_cast<float>(26 + 14 * d);
    p.ai1.decel = static_cast<float>(30 + 14 * d);
    p.ai2 = p.ai1;
    // Late, a qualifier's second opponent keeps up with the first.
    p.ai2.maxSpeed -= static_cast<float>(p.final ? 0.3 : 0.3 * (1 - 0.8 * d));
    p.ai2.accel -= 1.0f;

    p.obstacles = 2 + static_cast<int>(std::lround(6.0 * skill));
    p.pairs = p.bigLevel < 64 ? 0 : p.bigLevel < 88 ? 1 : 2;
    p.lengthTarget = 470 + 330 * skill;
    p.boosts = std::max(1, 3 - static_cast<int>(std::floor(2.99 * d)) - (p.final ? 1 : 0));
    // Many obstacles are slowed down again by the planner until the opponents' windows are
    // fair; the faster ones make a person's timing count.
    p.obstacleSpeed = 0.86 + 0.34 * std::min(1.0, 1.2 * skill + hard);
    // Later opponents wait for the heart of a window, not its edges.
    p.opponentMargin = static_cast<float>(0.06 + 0.2 * d);
    // A qualifier's player windows leave time to spare over the slowest car's crossing, a
    // little less late on: a person's late run is decided by the opponents' lead, not by
    // windows too tight to meet.
    p.playerSpare = static_cast<float>(p.final ? 0.15 : 0.4 - 0.1 * d);
    // What a clean run wins by, by big level (from, seconds least, most): the first races
    // forgive a missed window; then a slow run may lose early on, so the timing is learnt;
    // from there on the lead narrows as the obstacles ask more. One wreck costs more than
    // any of these leads, so from the middle on it loses the race to a fair opponent.
    struct LeadPoint {
        double bigLevel, least, most;
    };
    static constexpr LeadPoint kLeads[] = {{0, 4.0, 6.0},   {3, 2.4, 3.4},   {9, 2.6, 3.6},   {14, 4.0, 5.5},
                                           {30, 4.0, 5.5},  {50, 2.8, 3.8},  {70, 2.4, 3.2},  {85, 4.4, 5.4},
                                           {100, 3.2, 4.2}, {119, 2.2, 3.2}};
    for (size_t k = 0; k + 1 < std::size(kLeads); ++k) {
        const LeadPoint& a = kLeads[k];
        const LeadPoint& b = kLeads[k + 1];
        if (p.bigLevel > b.bigLevel) continue;
        const double t = std::clamp((p.bigLevel - a.bigLevel) / (b.bigLevel - a.bigLevel), 0.0, 1.0);
        p.cleanLeadLeast = static_cast<float>(a.least + (b.least - a.least) * t);
        p.cleanLeadMost = static_cast<float>(a.most + (b.most - a.most) * t);
        break;
    }
    p.curveChance = 0.30 + 0.20 * d;
    p.hillChance = 0.20 + 0.05 * d;
    p.jumpChance = p.bigLevel >= 4 ? 0.10 + 0.12 * d : 0.0;

    for (const ObstacleKind& k : ObstacleKinds()) {
        if (k.firstBigLevel > p.bigLevel) continue;
        p.kinds.push_back(k.name);
        if (k.firstBigLevel == p.bigLevel && !p.final) p.introducedKind = k.name;
    }
    return p;
}

BonusParams BonusParamsFor(int bonusIndex) {
    BonusParams b;
    b.index = bonusIndex;
    b.d = std::clamp(bonusIndex / 23.0, 0.0, 1.0);
    b.length = 300 + 140 * b.d;
    b.obstacles = 2 + static_cast<int>(std::lround(2 * b.d));
    return b;
}

SpeedModel SlowestPlayerCar() { return {17.0f, 40.0f, 42.0f}; }
SpeedModel QuickestPlayerCar() { return {25.0f, 82.0f, 70.0f}; }
