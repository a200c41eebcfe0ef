#pragma once
#include <unordered_map>
#include <vector>

#include "tools/trackgen/Centerline.h"

// Samples of a road's centre line on a coarse grid, to keep the road clear of itself
// where it winds back or crosses over, and pillars and scenery off it.
class RoadClearance {
public:
    // The run-up behind the start (`runUp` metres) counts as road too.
    RoadClearance(const Centerline& line, double runUp, double step = 2.0);

    // Where the road passes near itself (more than `apart` metres along it), either at least
    // `minGap` metres to the side or at least `headroom` metres above or below. Stretches in
    // `keepClear` (centre-line ranges: start, finish, obstacles) have nothing over or under
    // them within `keepClearGap` to the side.
    struct Rules {
        double apart = 30, minGap = 15, headroom = 10, keepClearGap = 26;
    };
    bool SelfClear(const std::vector<std::pair<double, double>>& keepClear, const Rules& rules) const;

    // Horizontal distance from (x, z) to the nearest centre-line sample, ignoring samples within
    // `skip` metres of distance `s` along the road (skip <= 0: none). Gives `limit` when none
    // is nearer.
    double Nearest(float x, float z, double limit, double s = 0, double skip = 0) const;

private:
    struct Sample {
        double s;
        float x, y, z;
    };
    long long Key(int cx, int cz) const { return (static_cast<long long>(cx) << 32) ^ static_cast<unsigned>(cz); }
    int Cell(float v) const;
    template <typename F>
    void ForNear(float x, float z, double radius, F&& f) const;

    std::vector<Sample> samples_;
    std::unordered_map<long long, std::vector<int>> grid_;
    static constexpr float kCell = 16.0f;
};
