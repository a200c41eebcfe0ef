#include "tools/trackgen/CleanRunCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dev/PassPlanner.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFixedStep = 0.02f;
constexpr float kNever = std::numeric_limits<float>::infinity();
// The longest race worth playing out: a racer slower than this has lost anyway.
constexpr float kMostSeconds = 240;
// What the perfect bot keeps: two frames of lag between its decision and the car meeting
// the parts, and 0.04 s clear before and after each crossing.
constexpr float kLag = 2 * kFrame;
constexpr float kSafety = 0.04f;
// The race body's half length: the pass-zone trigger sees the body, not the follower point.
constexpr float kBodyHalfLength = 2.0f;
// Seconds the obstacles have run when the cars set off: the matching screen and the
// countdown (measured on the race report's clean runs).
constexpr float kPreRoll = 8.1f;

float Frac(float f) { return f - std::floor(f); }

// Speed of one frame under the button (or the advice): the motion controllers' step.
void SpeedStep(bool go, float& v, const SpeedModel& m) {
    if (go) v = v < m.maxSpeed ? v + m.accel * kFrame : m.maxSpeed;
    else v = v > 0 ? v - m.decel * kFrame : 0;
}

// A charge strip: speed above the top for a stretch, whatever the button or the advice.
struct Charge {
    size_t next = 0;
    float from = -1;  // where the running charge began; -1 none
    // The follower's speed of this frame, given its own.
    float Speed(float own, const SpeedModel& m, float chargeSpeed) const {
        return from >= 0 ? m.maxSpeed + chargeSpeed : std::fabs(std::min(own, m.maxSpeed));
    }
    void Moved(float x, const std::vector<float>& strips, float distance) {
        if (from >= 0 && x > from + distance) from = -1;
        while (next < strips.size() && x >= strips[next]) {
            from = x;
            ++next;
        }
    }
};
}  // namespace

bool CleanRunCheck::HoldClears(int k, float x, float v, float t, float release, float preRoll) const {
    const Obstacle& o = c_.obstacles[static_cast<size_t>(k)];
    const SpeedModel& m = c_.racer[0];
    const PassPlanner::DriveModel model{m.maxSpeed, m.accel, m.decel};
    PassPlanner::Strip s;
    s.distanceIn = o.crossing[0] + o.stripMin;
    s.distanceOut = o.crossing[0] + o.stripMax;
    s.begin = o.playerClear.begin;
    s.end = o.playerClear.end;
    s.phaseRate = 1 / o.period;
    s.phaseNow = o.sta + (preRoll + t + kLag) * s.phaseRate;
    return PassPlanner::Clear(s, PassPlanner::TimeToReach(model, x, v, release, s.distanceIn),
                              PassPlanner::TimeToReach(model, x, v, release, s.distanceOut), kSafety);
}

float CleanRunCheck::PlayPlayer(float preRoll) const {
    const SpeedModel& m = c_.racer[0];
    const size_t n = c_.obstacles.size();
    const float stopping = m.maxSpeed * m.maxSpeed / (2 * m.decel);
    float x = 0, v = 0, t = 0;
    Charge charge;
    size_t k = 0;
    while (t < kMostSeconds) {
        if (x >= c_.finish[0]) return t;
        while (k < n && c_.obstacles[k].crossing[0] + c_.obstacles[k].stripMax <= x) ++k;
        bool hold = true;
        if (k < n && x < c_.obstacles[k].crossing[0] + c_.obstacles[k].stripMin) {
            // The bot's rule: the shortest braking before holding that crosses this strip
            // clear, and the next one too when it follows too closely to stop between.
            const int i = static_cast<int>(k);
            const bool second = k + 1 < n && c_.obstacles[k + 1].crossing[0] + c_.obstacles[k + 1].stripMin -
                                                     (c_.obstacles[k].crossing[0] + c_.obstacles[k].stripMax) <=
                                                 stopping + 2;
            const float horizon = std::min(12.0f, 2.0f * c_.obstacles[k].period + v / m.decel + 1.0f);
            auto both = [&](float release) {
                return HoldClears(i, x, v, t, release, preRoll) && (!second || HoldClears(i + 1, x, v, t, release, preRoll));
            };
            if (!both(0)) {
                hold = false;
                if (second && HoldClears(i, x, v, t, 0, preRoll)) {
                    // Holding on is the bot's fall-back when no braking meets both.
                    hold = true;
                    for (float r = kFrame; r <= horizon && hold; r += kFrame) hold = !both(r);
                }
            }
        }
        if (charge.from < 0) SpeedStep(hold, v, m);
        x += charge.Speed(v, m, c_.chargeSpeed) * kFrame;
        charge.Moved(x, c_.boosts[0], c_.chargeDistance);
        t += kFrame;
    }
    return kNever;
}

float CleanRunCheck::PlayOpponent(int racer, float preRoll) const {
    const SpeedModel& m = c_.racer[racer];
    const size_t n = c_.obstacles.size();
    std::vector<char> inZone(n, 0), isMove(n, 1);
    int stopNum = 0;
    float fol = 0, body = 0, v = 0, t = 0, acc = 0;
    Charge charge;
    while (t < kMostSeconds) {
        // Physics steps: the pass-zone triggers see the body where the last frame left it.
        acc += kFrame;
        while (acc >= kFixedStep - 1e-6f) {
            acc -= kFixedStep;
            for (size_t k = 0; k < n; ++k) {
                const Obstacle& o = c_.obstacles[k];
                const bool overlap = body + kBodyHalfLength > o.crossing[racer] + o.zone.start &&
                                     body - kBodyHalfLength < o.crossing[racer] + o.zone.end;
                if (overlap && !inZone[k]) {
                    inZone[k] = 1;
                } else if (!overlap && inZone[k]) {
                    inZone[k] = 0;
                    stopNum = std::max(0, stopNum - 1);  // leaving a zone releases one hold
                }
            }
        }
        body = fol;
        if (body >= c_.finish[racer]) return t;
        if (charge.from < 0) SpeedStep(stopNum == 0, v, m);
        fol += charge.Speed(v, m, c_.chargeSpeed) * kFrame;
        charge.Moved(fol, c_.boosts[racer], c_.chargeDistance);
        // The obstacles' advice, sent on a change only; it takes effect next frame.
        for (size_t k = 0; k < n; ++k) {
            const Obstacle& o = c_.obstacles[k];
            if (!inZone[k]) {
                isMove[k] = 1;
                continue;
            }
            const bool go = o.lane[racer].IsOpen(Frac(o.sta + (preRoll + t) / o.period));
            if (go && !isMove[k]) {
                stopNum = std::max(0, stopNum - 1);
                isMove[k] = 1;
            } else if (!go && isMove[k]) {
                ++stopNum;
                isMove[k] = 0;
            }
        }
        t += kFrame;
    }
    return kNever;
}

CleanRunCheck::Run CleanRunCheck::Play(float preRoll) const {
    Run run;
    for (int r = 0; r < kRacers; ++r)
        run.finish[r] = !c_.present[r] ? kNever : r == 0 ? PlayPlayer(preRoll) : PlayOpponent(r, preRoll);
    return run;
}

CleanRunCheck::Verdict CleanRunCheck::Check(int phases) const {
    Verdict verdict;
    verdict.lead = kNever;
    for (int j = 0; j < phases; ++j) {
        const float preRoll = kPreRoll + 0.1f * static_cast<float>(j - phases / 2);
        const Run run = Play(preRoll);
        for (int r = 1; r < kRacers; ++r) {
            if (!c_.present[r]) continue;
            const float lead = run.finish[r] - run.finish[0];
            if (lead < verdict.lead) {
                verdict.lead = lead;
                verdict.playerTime = run.finish[0];
                verdict.opponent = r;
            }
        }
    }
    return verdict;
}
