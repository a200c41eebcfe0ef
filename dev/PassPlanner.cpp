#include "dev/PassPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Time to cover `d` from speed v under acceleration acc (acc may be negative).
float Solve(float v, float acc, float d) {
    if (d <= 0) return 0;
    if (std::fabs(acc) < 1e-6f) return v > 0 ? d / v : kInfinity;
    const float disc = v * v + 2 * acc * d;
    if (disc < 0) return kInfinity;
    return (-v + std::sqrt(disc)) / acc;
}
}  // namespace

float PassPlanner::TimeToReach(const DriveModel& m, float x0, float v0, float release, float x) {
    if (x <= x0) return 0;
    float v = std::clamp(v0, 0.0f, m.maxSpeed);
    float pos = x0, t = 0;
    // Braking.
    if (release > 0) {
        const float stopTime = m.deceleration > 0 ? v / m.deceleration : kInfinity;
        const float t1 = std::min(release, stopTime);
        const float end = pos + v * t1 - 0.5f * m.deceleration * t1 * t1;
        if (x <= end) return Solve(v, -m.deceleration, x - pos);
        pos = end;
        v = std::max(0.0f, v - m.deceleration * t1);
        t = release;  // standing for the rest of the release when it stopped
    }
    // Accelerating to the top speed.
    if (v < m.maxSpeed) {
        if (m.accelerated <= 0) return v > 0 ? t + (x - pos) / v : kInfinity;
        const float t2 = (m.maxSpeed - v) / m.accelerated;
        const float end = pos + v * t2 + 0.5f * m.accelerated * t2 * t2;
        if (x <= end) return t + Solve(v, m.accelerated, x - pos);
        pos = end;
        t += t2;
    }
    return m.maxSpeed > 0 ? t + (x - pos) / m.maxSpeed : kInfinity;
}

namespace {
struct Span {
    float lo, hi;
};

// A strip's clear windows unrolled over three cycles around `base` and joined where one
// ends as the next begins (a window across the cycle's end is given as two).
void JoinedWindows(const PassPlanner::Strip& s, float base, std::vector<Span>& spans, std::vector<Span>& joined) {
    spans.clear();
    joined.clear();
    for (int k = -1; k <= 1; ++k)
        for (size_t i = 0; i < s.begin.size() && i < s.end.size(); ++i)
            spans.push_back({s.begin[i] + base + k, s.end[i] + base + k});
    std::sort(spans.begin(), spans.end(), [](const Span& x, const Span& y) { return x.lo < y.lo; });
    for (const Span& sp : spans) {
        if (!joined.empty() && sp.lo <= joined.back().hi + 1e-3f) joined.back().hi = std::max(joined.back().hi, sp.hi);
        else joined.push_back(sp);
    }
}

// The windows of one strip while a plan is worked out: the phase's whole cycle mostly
// stays the same from one trial release to the next, and so do the windows.
struct StripWindows {
    const PassPlanner::Strip* strip = nullptr;
    float base = std::numeric_limits<float>::quiet_NaN();
    std::vector<Span> spans, joined;
};

bool ClearThrough(StripWindows& w, const PassPlanner::Strip& s, float tIn, float tOut, float margin) {
    if (s.begin.empty() || !std::isfinite(tIn) || !std::isfinite(tOut)) return false;
    const float a = s.phaseNow + s.phaseRate * (tIn - margin);
    const float b = s.phaseNow + s.phaseRate * (tOut + margin);
    if (b - a >= 1) return false;
    const float base = std::floor(a);
    if (w.strip != &s || !(w.base == base)) {
        JoinedWindows(s, base, w.spans, w.joined);
        w.strip = &s;
        w.base = base;
    }
    // Is [a, b] inside one of the joined windows?
    for (const Span& j : w.joined)
        if (j.lo < a && b < j.hi) return true;
    return false;
}
}  // namespace

bool PassPlanner::Clear(const Strip& s, float tIn, float tOut, float margin) {
    // Asked thousands of times a second while planning: the lists keep their storage.
    thread_local StripWindows windows;
    windows.strip = nullptr;
    return ClearThrough(windows, s, tIn, tOut, margin);
}

float PassPlanner::PlanRelease(const DriveModel& m, float x0, float v0, const Strip& first, const Strip* second,
                               float margin, float step, float horizon) {
    // A strip that follows beyond the stopping distance can be planned when it comes.
    const float stopping = m.deceleration > 0 ? m.maxSpeed * m.maxSpeed / (2 * m.deceleration) : kInfinity;
    if (second && second->distanceIn - first.distanceOut > stopping + 2) second = nullptr;
    thread_local StripWindows firstWindows, secondWindows;
    firstWindows.strip = secondWindows.strip = nullptr;  // the strips' contents are new
    for (int pass = second ? 0 : 1; pass < 2; ++pass) {
        for (float release = 0; release <= horizon; release += step) {
            const float tIn = TimeToReach(m, x0, v0, release, first.distanceIn);
            const float tOut = TimeToReach(m, x0, v0, release, first.distanceOut);
            if (!ClearThrough(firstWindows, first, tIn, tOut, margin)) continue;
            if (pass == 0) {
                const float t2In = TimeToReach(m, x0, v0, release, second->distanceIn);
                const float t2Out = TimeToReach(m, x0, v0, release, second->distanceOut);
                if (!ClearThrough(secondWindows, *second, t2In, t2Out, margin)) continue;
            }
            return release;
        }
    }
    return -1;
}
