#include "tools/trackgen/ObstaclePlanner.h"

#include <algorithm>
#include <cmath>

#include "tools/trackgen/Difficulty.h"
#include "tools/trackgen/TrackCommon.h"

namespace {

// Distance an opponent covers from touching the pass zone at full speed to standing still:
// up to three frames before the advice reaches it, then its braking distance.
float StoppingReach(const SpeedModel& m) {
    return m.maxSpeed * 3.0f / 60.0f + m.maxSpeed * m.maxSpeed / (2 * m.decel);
}

}  // namespace

ObstaclePlan PlanObstacle(const ObstacleKind& kind, float speed, const SpeedModel& ai1, const SpeedModel& ai2,
                          float playerLane, float marginSeconds, float playerSpare) {
    const CarBox car;
    ObstaclePlan plan;
    bool rightFailedLast = false;
    for (int attempt = 0; attempt < 12; ++attempt, speed *= 0.9f) {
        plan = ObstaclePlan{};
        plan.slowdowns = attempt;
        plan.speed = std::round(speed * 1000.0f) / 1000.0f;
        plan.period = kind.clipLength / plan.speed;
        const ContactMap left(kind, kLaneLeft, car, plan.period);
        const ContactMap middle(kind, kLaneMiddle, car, plan.period);
        const ContactMap right(kind, kLaneRight, car, plan.period);
        plan.dangerStart = 1e9f;
        plan.dangerEnd = -1e9f;
        for (const ContactMap* m : {&left, &middle, &right}) {
            if (m->empty()) continue;
            plan.dangerStart = std::min(plan.dangerStart, m->minZ());
            plan.dangerEnd = std::max(plan.dangerEnd, m->maxZ());
        }
        if (plan.dangerStart > plan.dangerEnd) plan.dangerStart = plan.dangerEnd = 0;

        // The zone ends where a car leaving it (long body) is still half a metre short of
        // the moving parts; it starts so that a car arriving at full speed comes to rest
        // with its body still inside, whichever body length it has.
        plan.zone.end = std::round((plan.dangerStart - 0.5f - car.halfLength) * 100.0f) / 100.0f;
        const float reach = std::max(StoppingReach(ai1), StoppingReach(ai2));
        const float slack = 1.5f;
        float start = plan.zone.end + 2 * car.shortHalfLength - 0.6f - reach - slack;
        plan.zone.start = std::round(std::min(start, plan.zone.end - 2.0f) * 100.0f) / 100.0f;

        // The cheap test first: the slowest car must fit through the player's strip inside
        // one clear window.
        const ContactMap& player = playerLane == kLaneLeft ? left : playerLane == kLaneRight ? right : middle;
        plan.stripMin = player.empty() ? 0 : player.minZ();
        plan.stripMax = player.empty() ? 0 : player.maxZ();
        plan.playerClear = ClearWindows(player, plan.period, 0.05f);
        const float crossing = (plan.stripMax - plan.stripMin) / SlowestPlayerCar().maxSpeed;
        if (!player.empty() && LongestWindowSeconds(plan.playerClear, plan.period) < crossing + playerSpare) continue;

        // Both opponents' lanes must be fair; the one that failed the last attempt is
        // solved first, so a slower attempt that still fails costs one lane only.
        const FairWindowSolver solvers[2] = {{left, plan.zone, plan.period, car}, {right, plan.zone, plan.period, car}};
        const SpeedModel* models[2] = {&ai1, &ai2};
        LaneAnalysis lanes[2];
        const int first = rightFailedLast ? 1 : 0;
        bool fair = true;
        for (int k : {first, 1 - first}) {
            lanes[k] = solvers[k].Solve(*models[k], marginSeconds);
            if (!lanes[k].ok) {
                rightFailedLast = k == 1;
                fair = false;
                break;
            }
        }
        if (!fair) continue;
        const LaneAnalysis& a1 = lanes[0];
        const LaneAnalysis& a2 = lanes[1];
        plan.lane1 = a1.windows;
        plan.lane2 = a2.windows;
        plan.erosionSteps = std::max(a1.erosionSteps, a2.erosionSteps);
        plan.ok = true;
        return plan;
    }
    plan.ok = false;
    return plan;
}
