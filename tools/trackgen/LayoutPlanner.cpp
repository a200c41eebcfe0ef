#include "tools/trackgen/LayoutPlanner.h"

#include <algorithm>
#include <cmath>

#include "tools/trackgen/RoadClearance.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
constexpr int kDraws = 40;
// The sharpest bend radius of the centre line: the inner lane, 3.2 m inside, still turns
// under 3 degrees a metre, which its racing line takes smoothly.
constexpr double kTightest = 24;
constexpr double kMostBank = 10;  // degrees
constexpr double kFinishSlack = 6;  // degrees off the first heading the finish may stand

double Round1(double v) { return std::round(v * 10) / 10; }
}  // namespace

TrackLayout LayoutPlanner::Plan() {
    // Early tracks stay low; from about big level 40 on they climb 15 to 30 metres.
    peak_ = std::clamp(5.0 + 23.0 * std::min(1.0, p_.d * 1.6) + rng_.Range(-2, 2), 4.0, 30.0);
    // A plan runs longer than its filler budget (turns back to the obstacles' headings,
    // lead-ins, the finish turn, shapes that borrow from later gaps): each draw that
    // misses the length target shifts the next one's budget by part of the miss, and the
    // plan nearest the target is kept when none lands within it. An overpass or a hairpin
    // may run the track a little longer: they are what a player remembers of it.
    TrackLayout best;
    double bestMiss = 1e9, cut = 0;
    for (int k = 1; k <= kDraws; ++k) {
        TrackLayout layout = Draw(false, cut);
        const Centerline line(layout.sections);
        if (!RoadClearance(line, kRunUp).SelfClear(KeepClear(layout, line), {})) continue;
        layout.attempts = k;
        const double over = line.length() - kRunOut - p_.lengthTarget;
        const double longest = kLengthOver * p_.lengthTarget + (layout.overpass ? kOverpassOver : 0) +
                               (layout.hairpin ? kHairpinOver : 0);
        const double miss = over > longest ? over - longest : over < -kLengthUnder * p_.lengthTarget
                                                                  ? -kLengthUnder * p_.lengthTarget - over
                                                                  : 0;
        if (miss == 0) return layout;
        if (miss < bestMiss) {
            bestMiss = miss;
            best = std::move(layout);
        }
        cut += 0.5 * (over > 0 ? miss : -miss);
    }
    if (best.attempts > 0) return best;
    TrackLayout layout = Draw(true, 0);
    layout.attempts = kDraws + 1;
    layout.tame = true;
    return layout;
}

std::vector<std::pair<double, double>> LayoutPlanner::KeepClear(const TrackLayout& layout, const Centerline& line) {
    std::vector<std::pair<double, double>> out = {{-kRunUp, kStartLength}};
    for (int i : layout.obstacleSections) {
        const Section& sec = line.sections()[static_cast<size_t>(i)];
        out.push_back({sec.start, sec.end()});
    }
    out.push_back({line.length() - kRunOut - 25, line.length()});
    return out;
}

TrackLayout LayoutPlanner::Draw(bool tame, double budgetCut) {
    TrackLayout layout;
    State st;
    Section start;
    start.length = kStartLength;
    layout.sections.push_back(start);
    const int stretches = static_cast<int>(extra_.size());
    double fixed = kStartLength + kFinishLength + stretches * (kObstaclePre + kObstaclePost);
    for (double e : extra_) fixed += e;
    const double fillerBudget = std::max(24.0 * (stretches + 1), p_.lengthTarget - fixed - budgetCut);
    double remaining = fillerBudget;
    for (int i = 0; i <= stretches; ++i) {
        const int gapsLeft = stretches + 1 - i;
        double share = std::max(24.0, remaining / gapsLeft * rng_.Range(0.8, 1.2));
        // The last gap leaves room for the turn back to the first heading before the finish.
        if (i == stretches) share = std::max(24.0, std::min(share, remaining) - FinishTurnLength(st.heading));
        // What this gap may borrow from the later ones for a long shape.
        const double slack = std::max(0.0, remaining - share - 30.0 * (gapsLeft - 1));
        const size_t before = layout.sections.size();
        AddFiller(layout, st, share, slack, i > 0, tame);
        for (size_t k = before; k < layout.sections.size(); ++k) remaining -= layout.sections[k].length;
        if (i == stretches) break;
        // Obstacles stand across the first heading at most: the track keeps leading away
        // from its start. After a hairpin the road turns back in a second one, a switchback.
        const double target = std::clamp(st.heading, -kObstacleMaxHeading, kObstacleMaxHeading);
        if (std::fabs(st.heading - target) > 1e-6) {
            const Section back = TurnTo(st, target, rng_.Range(kTightest, kTightest + 4), tame);
            layout.sections.push_back(back);
            remaining -= back.length;
        }
        // After a hard bend or a long climb the road runs straight a little before the
        // obstacle's own straight, so the approach views pick the car up on level road.
        const Section& last = layout.sections.back();
        if (!last.IsFlatStraight() && (std::fabs(last.turnDeg) > 20 || std::fabs(last.rise) > 1.5)) {
            Section lead;
            lead.length = kLeadIn;
            layout.sections.push_back(lead);
            remaining -= lead.length;
        }
        Section obs;
        obs.kind = Section::Kind::Obstacle;
        obs.length = std::round((kObstaclePre + kObstaclePost + extra_[static_cast<size_t>(i)]) * 10) / 10;
        layout.obstacleSections.push_back(static_cast<int>(layout.sections.size()));
        layout.sections.push_back(obs);
    }
    // Finish near the first heading: each lane is then about as long as the others, and
    // no lane gains on the inside of the track's overall turn.
    if (std::fabs(st.heading) > kFinishSlack) layout.sections.push_back(TurnTo(st, 0, rng_.Range(kTightest + 4, kTightest + 12), tame));
    layout.overpass = st.looped;
    Section finish;
    finish.length = kFinishLength + kRunOut;
    layout.sections.push_back(finish);
    return layout;
}

double LayoutPlanner::FinishTurnLength(double heading) {
    return std::fabs(heading) > kFinishSlack ? 2 * (kTightest + 8) * std::fabs(heading) * kRad : 0.0;
}

double LayoutPlanner::TurnSign(double heading, double limit) {
    // Beyond the limit the road turns back towards its first heading; within it, either way.
    if (std::fabs(heading) > limit) return heading > 0 ? -1 : 1;
    return rng_.Sign();
}

Section LayoutPlanner::TurnTo(State& st, double heading, double radius, bool tame) {
    if (!tame) {
        Section back = Bend(st, heading - st.heading, radius, tame);
        back.length = Round1(back.length);
        return back;
    }
    // Gentle plans turn back on a wide radius and stay level.
    Section back;
    back.kind = Section::Kind::Curve;
    back.turnDeg = heading - st.heading;
    back.length = Round1(std::max(30.0, 80.0 * std::fabs(back.turnDeg) * kRad));
    st.heading = heading;
    return back;
}

double LayoutPlanner::Rise(State& st, double length, double grade) {
    // Climb towards the peak, then come down towards the start's level, and again.
    if (st.climb > 0 && st.height >= peak_ - 1) st.climb = -1;
    if (st.climb < 0 && st.height <= 1) st.climb = 1;
    const double most = 2 * length * grade / kPi;  // a (1 - cos) rise of `most` peaks at `grade`
    const double goal = st.climb > 0 ? peak_ - st.height : st.height;
    return st.climb * std::min(most * rng_.Range(0.6, 1.0), std::max(0.0, goal));
}

Section LayoutPlanner::Bend(State& st, double turnDeg, double radius, bool tame) {
    Section sec;
    sec.kind = Section::Kind::Curve;
    if (tame && std::fabs(st.heading + turnDeg) > 42) {
        const double sign = turnDeg > 0 ? 1 : -1;
        turnDeg = sign * std::max(0.0, 42 - std::fabs(st.heading));
        if (std::fabs(turnDeg) < 8) turnDeg = -std::copysign(20.0, st.heading);
    }
    sec.turnDeg = turnDeg;
    // The curvature of a bend peaks at twice its mean: radius = length / (2 x turn).
    sec.length = Round1(std::max(30.0, 2 * radius * std::fabs(turnDeg) * kRad));
    // Bank into the bend, more for tighter ones (10 degrees at the tightest); gentle sweeps stay flat.
    const double sharpest = sec.length / (2 * std::fabs(turnDeg) * kRad);
    if (!tame && std::fabs(turnDeg) >= 20) sec.bankDeg = std::copysign(std::min(kMostBank, 250.0 / sharpest), turnDeg);
    const double grade = 0.07 + 0.05 * p_.d;
    if (!tame && rng_.Chance(0.6 + 0.4 * p_.d)) sec.rise = Rise(st, sec.length, grade);
    st.heading += sec.turnDeg;
    st.height += sec.rise;
    return sec;
}

void LayoutPlanner::AddFiller(TrackLayout& layout, State& st, double budget, double slack, bool allowJump, bool tame) {
    double used = 0;
    bool jumped = false;
    int guard = 0;
    const double d = p_.d;
    const double hairpinChance = tame || p_.bigLevel < 3 ? 0 : 0.10 + 0.15 * d;
    const double sBendChance = tame || p_.bigLevel < 2 ? 0 : 0.12 + 0.12 * d;
    auto push = [&](Section sec) {
        sec.length = Round1(sec.length);
        if (sec.kind == Section::Kind::Jump || sec.kind == Section::Kind::Drop)
            layout.jumpSections.push_back(static_cast<int>(layout.sections.size()));
        if (sec.kind == Section::Kind::Drop) layout.dropSections.push_back(static_cast<int>(layout.sections.size()));
        layout.sections.push_back(sec);
        used += sec.length;
    };
    auto afterJump = [&] { return !layout.sections.empty() && layout.sections.back().kind == Section::Kind::Jump; };
    while (used < budget - 12 && guard++ < 8) {
        const double left = budget - used;
        const double room = left + slack;
        const double shapeRoll = rng_.Uniform();

        // An overpass: three quarters of a climbing turn that crosses over its own approach,
        // with straight road on both sides of the crossing to keep it off the obstacles'
        // stretches. It may run the track up to kLoopOverrun metres past its planned length.
        // Not on the longest tracks, which it would run on for too long.
        if (!tame && !st.looped && p_.bigLevel >= 20 && p_.lengthTarget + kLoopOverrun <= kLongestRoad && used == 0 &&
            rng_.Chance(0.1 + 0.15 * d)) {
            const double radius = rng_.Range(kTightest, kTightest + 4);
            const double turn = 2 * radius * 270 * kRad;
            Section run;
            run.length = radius + 34;
            if (room + kLoopOverrun >= turn + 2 * run.length) {
                push(run);
                Section sec;
                sec.kind = Section::Kind::Curve;
                sec.turnDeg = rng_.Sign() * 270;
                sec.length = turn;
                // Up, or down from high enough, by the headroom the crossing needs and a little.
                const double rise = rng_.Range(11, 13);
                sec.rise = st.height > rise + 2 && rng_.Chance(0.5) ? -rise : rise;
                st.heading = std::remainder(st.heading + sec.turnDeg, 360.0);
                st.height += sec.rise;
                st.looped = true;
                slack = 0;
                push(sec);
                push(run);
                continue;
            }
        }
        if (shapeRoll < hairpinChance && room >= 80) {
            const double radius = rng_.Range(kTightest, kTightest + 4);
            double turn = rng_.Range(110, 180);
            turn = std::min(turn, room / (2 * radius * kRad));
            if (turn >= 100) {
                const double sign = TurnSign(st.heading, 90);
                Section sec = Bend(st, sign * turn, radius, tame);
                layout.hairpin = true;
                slack = std::max(0.0, slack - std::max(0.0, sec.length - left));
                push(sec);
                continue;
            }
        } else if (shapeRoll < hairpinChance + sBendChance && room >= 70) {
            const double radius = rng_.Range(kTightest, kTightest + 8);
            double turn = rng_.Range(45, 85);
            turn = std::min(turn, room / (4 * radius * kRad));
            if (turn >= 30) {
                const double sign = TurnSign(st.heading, 60);
                Section a = Bend(st, sign * turn, radius, tame);
                Section b = Bend(st, -sign * turn * rng_.Range(0.8, 1.0), radius, tame);
                slack = std::max(0.0, slack - std::max(0.0, a.length + b.length - left));
                push(a);
                push(b);
                continue;
            }
        }
        // A drop: the cars leave the lip for a few tenths of a second. A straight follows,
        // so no obstacle's approach view or pass zone reaches back over it. Not right after
        // a jump's bump: a car still settling from it would meet the lip unsettled.
        const int mostDrops = p_.bigLevel >= 80 ? 2 : 1;
        if (!tame && allowJump && p_.bigLevel >= kFirstDropLevel && st.drops < mostDrops &&
            room >= DropShape::kLength + kAfterDrop && rng_.Chance(0.1 + 0.2 * d) && !afterJump()) {
            Section sec;
            sec.kind = Section::Kind::Drop;
            sec.rise = rng_.Range(0.3, 0.4);
            sec.fall = rng_.Range(0.64, 0.88);  // about a metre's fall, 0.3 s of flight
            sec.length = DropShape::kLength;
            st.height += DropShape::Change(sec);
            st.drops++;
            slack = std::max(0.0, slack - std::max(0.0, sec.length + kAfterDrop - left));
            push(sec);
            Section after;
            after.length = kAfterDrop;
            push(after);
            continue;
        }
        const double roll = rng_.Uniform();
        if (allowJump && !jumped && roll < p_.jumpChance && left >= 24) {
            Section sec;
            sec.kind = Section::Kind::Jump;
            sec.rise = 0.6 + 0.45 * d + rng_.Range(0, 0.15);
            sec.length = 26 + 4 * d;
            jumped = true;
            push(sec);
        } else if (roll < p_.jumpChance + p_.curveChance && left >= 30) {
            // A sweep: short stretches bend gently; longer ones may turn harder.
            const double magnitude = rng_.Range(14, std::min(40 + 30 * d, 14 + 0.6 * left));
            const double limit = tame ? 14 : 60;
            const double sign = TurnSign(st.heading, limit);
            push(Bend(st, sign * magnitude, rng_.Range(30, 40), tame));
        } else if (roll < p_.jumpChance + p_.curveChance + p_.hillChance && left >= 50) {
            Section sec;
            sec.kind = Section::Kind::Hill;
            double h = rng_.Range(1.5, 2.5 + 2.0 * d);
            if (rng_.Chance(0.3) && st.height > 1) h = -std::min(h, st.height + 2);
            // Gentle crests: grade under 9 %, vertical radius above 70 m.
            sec.rise = h;
            sec.length = std::max({50.0, std::fabs(h) * kPi / 0.09, std::sqrt(std::fabs(h) * 2 * 9.87 * 70)});
            push(sec);
        } else if (roll < p_.jumpChance + p_.curveChance + p_.hillChance + (tame ? 0.15 : 0.35) && left >= 40) {
            Section sec;
            sec.kind = Section::Kind::Ramp;
            sec.length = std::clamp(left, 40.0, 90.0);
            const double grade = tame ? 0.07 : 0.07 + 0.04 * d;
            sec.rise = tame ? rng_.Range(2, 4.5) * (st.height > 6 ? -1 : st.height < -1 ? 1 : rng_.Sign())
                            : Rise(st, sec.length, grade);
            if (std::fabs(sec.rise) < 1) sec.rise = st.height > 1 ? -2 : 2;
            sec.length = std::max(sec.length, std::fabs(sec.rise) * kPi / (2 * grade));
            st.height += sec.rise;
            push(sec);
        } else {
            Section sec;
            sec.length = std::clamp(left, 14.0, 36.0);
            // A long enough straight high above the ground may be a bridge.
            sec.bridge = !tame && sec.length >= 30 && rng_.Chance(0.7);
            push(sec);
        }
    }
    if (used < 12) {
        Section sec;
        sec.length = 14;
        push(sec);
    }
}
