#pragma once
#include <utility>
#include <vector>

#include "tools/trackgen/Centerline.h"
#include "tools/trackgen/Difficulty.h"
#include "tools/trackgen/Rng.h"

// The sequence of stretches of one race track: start, filler shapes between the obstacles,
// the obstacles' straights, the finish.
struct TrackLayout {
    std::vector<Section> sections;
    std::vector<int> obstacleSections;  // index into sections
    std::vector<int> jumpSections;  // kickers and drops
    std::vector<int> dropSections;
    int attempts = 0;  // plans drawn until one kept clear of itself and near its length
    bool tame = false;  // fell back to gentle bends that cannot meet
    bool overpass = false;  // the road crosses over its own approach
    bool hairpin = false;   // it turns back on itself in one bend
};

// Plans the road of a race: hairpins, S-bends, overpasses where the road crosses over its
// own approach, long climbs and descents, bridges. A plan whose road would come near
// itself without headroom, or pass over an obstacle, the start or the finish, is drawn
// again; after enough draws a gentle plan that cannot meet itself is taken.
class LayoutPlanner {
public:
    // Straight road before and after an obstacle's crossing.
    static constexpr double kObstaclePre = 30, kObstaclePost = 16;
    static constexpr double kStartLength = 40;
    static constexpr double kFinishLength = 40;  // to the finish line
    static constexpr double kRunOut = 35;        // road after it, for the finish animation
    static constexpr double kRunUp = 44;         // road behind the start, under the first pictures
    static constexpr double kObstacleMaxHeading = 60;  // degrees off the first heading an obstacle may stand
    static constexpr double kLeadIn = 12;        // straight before an obstacle after a hard bend or climb
    static constexpr int kFirstDropLevel = 30;   // zero-based big level of the first drop
    static constexpr double kAfterDrop = 12;     // straight after a drop, before whatever comes next
    // Shares of the length target a plan may fall short of it or run over it by, and the
    // metres an overpass or a hairpin may add beyond that.
    static constexpr double kLengthUnder = 0.05, kLengthOver = 0.06;
    static constexpr double kLoopOverrun = 160;  // an overpass may run its gap this far over
    static constexpr double kLongestRoad = 930;  // metres no overpass may take a track beyond
    static constexpr double kOverpassOver = kLoopOverrun, kHairpinOver = 60;

    // `obstacleExtra`: per obstacle stretch, straight road beyond one obstacle's (a pair's
    // second obstacle stands on it); empty: `params.obstacles` single obstacles.
    LayoutPlanner(const RaceParams& params, Rng& rng, std::vector<double> obstacleExtra = {})
        : p_(params), rng_(rng), extra_(std::move(obstacleExtra)) {
        if (extra_.empty()) extra_.assign(static_cast<size_t>(p_.obstacles), 0.0);
    }
    TrackLayout Plan();

    // Centre-line ranges that nothing may pass over or under.
    static std::vector<std::pair<double, double>> KeepClear(const TrackLayout& layout, const Centerline& line);

private:
    struct State {
        double heading = 0, height = 0;
        int climb = 1;   // +1 climbing towards the peak, -1 coming down
        bool looped = false;  // one overpass a track at most
        int drops = 0;
    };
    // `budgetCut`: metres less filler than the length target leaves room for.
    TrackLayout Draw(bool tame, double budgetCut);
    void AddFiller(TrackLayout& layout, State& st, double budget, double slack, bool allowJump, bool tame);
    Section Bend(State& st, double turnDeg, double radius, bool tame);
    // About how long the turn back to the first heading before the finish is.
    static double FinishTurnLength(double heading);
    // The side of the next bend: +1 right, -1 left.
    double TurnSign(double heading, double limit);
    // A bend from the current heading to `heading`.
    Section TurnTo(State& st, double heading, double radius, bool tame);
    double Rise(State& st, double length, double grade);

    const RaceParams& p_;
    Rng& rng_;
    std::vector<double> extra_;
    double peak_ = 0;  // the height the climbs head for
};
