/*
 * Turns a centre line into evenly stepped samples, files their indexes by 16 m ground square, and
 * answers clearance questions from the squares around a point. The constructor fills both tables
 * once; SelfClear and Nearest then only read them, through ForNear. Distances run to samples
 * rather than to the line between them, so the step limits their precision.
 */
#include "tools/trackgen/RoadClearance.h"

#include <algorithm>
#include <cmath>

RoadClearance::RoadClearance(const Centerline& line, double runUp, double step) {
    for (double s = -runUp; s <= line.length(); s += step) {
        const Vector3 p = line.Point(s);
        samples_.push_back({s, p.x, p.y, p.z});
    }
    for (size_t i = 0; i < samples_.size(); ++i)
        grid_[Key(Cell(samples_[i].x), Cell(samples_[i].z))].push_back(static_cast<int>(i));
}

// floor rather than a plain cast keeps squares even across zero: -1 m falls in cell -1, not 0.
int RoadClearance::Cell(float v) const { return static_cast<int>(std::floor(v / kCell)); }

template <typename F>
void RoadClearance::ForNear(float x, float z, double radius, F&& f) const {
    // Rounding up covers the whole radius: 26 m gives 2 cells each way. The outer cells reach
    // beyond it, so the callback must test the distance itself.
    const int r = static_cast<int>(std::ceil(radius / kCell));
    const int cx = Cell(x), cz = Cell(z);
    for (int i = cx - r; i <= cx + r; ++i)
        for (int k = cz - r; k <= cz + r; ++k) {
            auto it = grid_.find(Key(i, k));
            if (it == grid_.end()) continue;
            for (int idx : it->second) f(samples_[static_cast<size_t>(idx)]);
        }
}

bool RoadClearance::SelfClear(const std::vector<std::pair<double, double>>& keepClear, const Rules& rules) const {
    auto kept = [&](double s) {
        for (auto [a, b] : keepClear)
            if (s >= a && s <= b) return true;
        return false;
    };
    const double radius = std::max(rules.minGap, rules.keepClearGap);
    for (const Sample& a : samples_) {
        const bool aKept = kept(a.s);
        bool ok = true;
        ForNear(a.x, a.z, radius, [&](const Sample& b) {
            // Looking only ahead tests a pair once and skips road that is near merely because it
            // follows on.
            if (!ok || b.s <= a.s + rules.apart) return;
            const double d = std::hypot(a.x - b.x, a.z - b.z);
            if ((aKept || kept(b.s)) && d < rules.keepClearGap) ok = false;
            else if (d < rules.minGap && std::fabs(a.y - b.y) < rules.headroom) ok = false;
        });
        if (!ok) return false;
    }
    return true;
}

double RoadClearance::Nearest(float x, float z, double limit, double s, double skip) const {
    double best = limit;
    ForNear(x, z, limit, [&](const Sample& b) {
        if (skip > 0 && std::fabs(b.s - s) < skip) return;
        best = std::min(best, static_cast<double>(std::hypot(x - b.x, z - b.z)));
    });
    return best;
}
