#include "tools/trackgen/FairWindows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace {

float Frac(float f) { return f - std::floor(f); }

// out[i] = pick(in[i - radius], ..., in[i + radius]), indices taken round the circle, for an
// associative, commutative `pick` such as min or max; blocks of the window's width keep it
// at three picks a sample whatever the radius.
template <typename T, typename Pick>
std::vector<T> CircularWindowExtreme(const std::vector<T>& in, int radius, Pick pick) {
    const int n = static_cast<int>(in.size());
    const int width = 2 * radius + 1;
    if (n == 0) return {};
    // The circle unrolled: ext[t] = in[t - radius], wrapped.
    const int length = n + 2 * radius;
    std::vector<T> ext(length), prefix(length), suffix(length);
    for (int t = 0; t < length; ++t) ext[t] = in[((t - radius) % n + n) % n];
    for (int t = 0; t < length; ++t) prefix[t] = t % width == 0 ? ext[t] : pick(prefix[t - 1], ext[t]);
    for (int t = length - 1; t >= 0; --t)
        suffix[t] = (t + 1) % width == 0 || t == length - 1 ? ext[t] : pick(suffix[t + 1], ext[t]);
    std::vector<T> out(n);
    for (int i = 0; i < n; ++i) out[i] = pick(suffix[i], prefix[i + width - 1]);
    return out;
}

// Car-centre positions z at which a box of half extents `half` centred at (x, yc, z)
// overlaps the oriented part: the separating-axis test, solved for z on every axis.
void TouchInterval(const PartPose& part, float x, float yc, Vector3 half, float& lo, float& hi) {
    lo = -1e9f;
    hi = 1e9f;
    const Vector3 carAxes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    const Vector3 partAxes[3] = {part.rotation * Vector3::right(), part.rotation * Vector3::up(),
                                 part.rotation * Vector3::forward()};
    const float partHalf[3] = {part.half.x, part.half.y, part.half.z};
    Vector3 axes[15];
    int count = 0;
    for (Vector3 a : carAxes) axes[count++] = a;
    for (Vector3 a : partAxes) axes[count++] = a;
    for (Vector3 c : carAxes)
        for (Vector3 p : partAxes) axes[count++] = Vector3::Cross(c, p);
    const Vector3 offset = part.center - Vector3{x, yc, 0};
    for (Vector3 a : axes) {
        if (a.sqrMagnitude() < 1e-10f) continue;
        float rp = 0;
        for (int k = 0; k < 3; ++k) rp += partHalf[k] * std::fabs(Vector3::Dot(partAxes[k], a));
        float rc = half.x * std::fabs(a.x) + half.y * std::fabs(a.y) + half.z * std::fabs(a.z);
        float r = rp + rc;
        float k = Vector3::Dot(offset, a);
        if (std::fabs(a.z) < 1e-6f) {
            if (std::fabs(k) > r) {
                lo = 1e9f;
                hi = -1e9f;
                return;
            }
            continue;
        }
        float z0 = (k - r) / a.z, z1 = (k + r) / a.z;
        if (z0 > z1) std::swap(z0, z1);
        lo = std::max(lo, z0);
        hi = std::min(hi, z1);
        if (lo > hi) return;
    }
}

}  // namespace

namespace {

// Per cycle sample, the hull of the car-centre positions that touch a part, before the
// frame's spread: it depends on the kind, the lane and the car only, not on the playback
// speed, so the planner's slowed-down attempts and every track share it.
struct RawContacts {
    std::vector<float> lo, hi;  // lo > hi: none
};

RawContacts ComputeRawContacts(const ObstacleKind& kind, float laneX, const CarBox& car, int samples) {
    RawContacts raw;
    raw.lo.assign(samples, 1e9f);
    raw.hi.assign(samples, -1e9f);
    std::vector<PartPose> parts;
    const float top = car.height + car.margin;
    const Vector3 half{car.halfWidth + car.margin, top * 0.5f, car.halfLength + car.margin};
    for (int i = 0; i < samples; ++i) {
        PoseAt(kind, static_cast<float>(i) / samples, parts);
        for (const PartPose& p : parts) {
            float lo, hi;
            TouchInterval(p, laneX, top * 0.5f, half, lo, hi);
            if (lo > hi) continue;
            raw.lo[i] = std::min(raw.lo[i], lo);
            raw.hi[i] = std::max(raw.hi[i], hi);
        }
    }
    return raw;
}

// The built-in kinds never change while the process runs, so their contacts are kept; any
// other kind (a test's own) is computed afresh.
const RawContacts& RawContactsFor(const ObstacleKind& kind, float laneX, const CarBox& car, int samples,
                                  RawContacts& scratch) {
    const std::vector<ObstacleKind>& kinds = ObstacleKinds();
    const bool builtIn = !kinds.empty() && &kind >= &kinds.front() && &kind <= &kinds.back();
    if (!builtIn) return scratch = ComputeRawContacts(kind, laneX, car, samples);
    using Key = std::tuple<const ObstacleKind*, float, int, std::array<float, 6>>;
    static std::mutex mutex;
    static std::map<Key, std::unique_ptr<const RawContacts>> cache;
    const Key key{&kind, laneX, samples,
                  {car.halfWidth, car.height, car.halfLength, car.shortHalfLength, car.bodyHalfLength, car.margin}};
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return *it->second;
    }
    auto raw = std::make_unique<const RawContacts>(ComputeRawContacts(kind, laneX, car, samples));
    std::lock_guard<std::mutex> lock(mutex);
    // Two threads may have computed the same entry; both results are equal, keep the first.
    return *cache.try_emplace(key, std::move(raw)).first->second;
}

}  // namespace

ContactMap::ContactMap(const ObstacleKind& kind, float laneX, const CarBox& car, float period, int samples)
    : n_(samples) {
    RawContacts scratch;
    const RawContacts& raw = RawContactsFor(kind, laneX, car, n_, scratch);
    const int radius = static_cast<int>(std::ceil((1.0f / 60.0f) / period * n_)) + 1;
    // A sample without contact holds (1e9, -1e9), which neither bound of the hull can take.
    lo_ = CircularWindowExtreme(raw.lo, radius, [](float a, float b) { return std::min(a, b); });
    hi_ = CircularWindowExtreme(raw.hi, radius, [](float a, float b) { return std::max(a, b); });
    for (int i = 0; i < n_; ++i) {
        if (lo_[i] <= hi_[i]) {
            minZ_ = std::min(minZ_, lo_[i]);
            maxZ_ = std::max(maxZ_, hi_[i]);
        }
    }
}

int ContactMap::Index(float fraction) const {
    // Most callers pass the cycle's fraction already.
    const float f = fraction >= 0 && fraction < 1 ? fraction : Frac(fraction);
    // Rounds half up like lround for these non-negative values (truncation is their floor);
    // the double sum is exact.
    int i = static_cast<int>(static_cast<double>(f * static_cast<float>(n_)) + 0.5);
    return i >= n_ ? i - n_ : i;
}

bool ContactMap::ClearAt(float fraction) const {
    int i = Index(fraction);
    return lo_[i] > hi_[i];
}

float Windows::NextOpening(float f) const {
    float next = 2;
    for (size_t i = 0; i < begin.size() && i < end.size(); ++i)
        if (begin[i] >= f && begin[i] < end[i]) next = std::min(next, begin[i]);
    return next;
}

float Windows::Coverage() const {
    float sum = 0;
    for (size_t i = 0; i < begin.size() && i < end.size(); ++i) sum += end[i] - begin[i];
    return sum;
}

namespace {

// Circular runs of true samples, as windows inside [0, 1]; a run over the cycle's end
// becomes two windows. Runs narrower than `minWidth` (fraction of the cycle) are dropped.
Windows RunsToWindows(const std::vector<char>& ok, float minWidth) {
    const int n = static_cast<int>(ok.size());
    Windows w;
    int firstFalse = -1;
    for (int i = 0; i < n; ++i)
        if (!ok[i]) {
            firstFalse = i;
            break;
        }
    if (firstFalse < 0) {
        w.begin = {0.0f};
        w.end = {1.0f};
        return w;
    }
    std::vector<std::pair<float, float>> out;
    auto roundUp = [](float v) { return std::ceil(v * 10000.0f - 1e-3f) / 10000.0f; };
    auto roundDown = [](float v) { return std::floor(v * 10000.0f + 1e-3f) / 10000.0f; };
    auto emit = [&](int a, int b) {  // samples firstFalse + a .. firstFalse + b, unwrapped
        if (b - a < 1) return;
        // The samples themselves were checked; the window spans the first to the last.
        float bf = static_cast<float>(firstFalse + a) / n;
        float ef = static_cast<float>(firstFalse + b) / n;
        if (ef - bf < minWidth) return;
        if (bf >= 1.0f) {
            bf -= 1.0f;
            ef -= 1.0f;
        }
        if (ef <= 1.0f) {
            out.emplace_back(roundUp(bf), roundDown(ef));
        } else {
            if (1.0f - bf > 1e-4f) out.emplace_back(roundUp(bf), 1.0f);
            if (ef - 1.0f > 1e-4f) out.emplace_back(0.0f, roundDown(ef - 1.0f));
        }
    };
    // Walk once around the circle from a blocked sample, so no run is cut in two.
    int runStart = -1;
    for (int j = 1; j <= n; ++j) {
        bool open = ok[(firstFalse + j) % n] != 0;
        if (open && runStart < 0) runStart = j;
        if (!open && runStart >= 0) {
            emit(runStart, j - 1);
            runStart = -1;
        }
    }
    std::sort(out.begin(), out.end());
    for (auto [b, e] : out)
        if (b < e) {
            w.begin.push_back(b);
            w.end.push_back(e);
        }
    return w;
}

std::vector<char> Erode(const std::vector<char>& ok, int radius) {
    std::vector<char> flags(ok.size());
    for (size_t i = 0; i < ok.size(); ++i) flags[i] = ok[i] != 0 ? 1 : 0;
    return CircularWindowExtreme(flags, radius, [](char a, char b) { return std::min(a, b); });
}

}  // namespace

namespace {

// Whether every one of `count` candidates passes `test`. A sweep is accepted only when all
// pass, so the order they are tried in changes nothing but how soon a failure shows:
// failures of one obstacle tend to come back at the same place in the next sweep (the same
// arrival before a window's end), so the places that failed last on this thread go first.
template <typename Test>
bool AllPass(size_t count, const Test& test) {
    constexpr size_t kRemembered = 16;
    thread_local std::array<size_t, kRemembered> recent{};
    thread_local size_t remembered = 0;
    const auto known = recent.begin() + static_cast<std::ptrdiff_t>(remembered);
    auto failed = [&](size_t i) {
        auto at = std::find(recent.begin(), known, i);
        if (at == known && remembered < kRemembered) ++remembered;
        if (at == recent.end()) --at;
        std::move_backward(recent.begin(), at, at + 1);
        recent[0] = i;
        return false;
    };
    for (auto r = recent.begin(); r != known; ++r)
        if (*r < count && !test(*r)) return failed(*r);
    for (size_t i = 0; i < count; ++i)
        if (std::find(recent.begin(), known, i) == known && !test(i)) return failed(i);
    return true;
}

}  // namespace

FairWindowSolver::FairWindowSolver(const ContactMap& contact, const PassZone& zone, float period, const CarBox& car)
    : contact_(contact), zone_(zone), period_(period), car_(car) {}

namespace {

// The race loop's fixed-step clock starts at one of a hundred offsets (the timing seed's)
// and depends on nothing else, so how many physics steps each frame runs is worked out
// once per offset and thread, and kept.
const uint8_t* PhysicsSteps(const LoopTiming& timing, int seed, int frames) {
    struct Clock {
        std::vector<uint8_t> steps;
        float acc = 0;
    };
    thread_local std::array<Clock, 199> clocks;
    thread_local LoopTiming made;
    if (made.frame != timing.frame || made.fixedStep != timing.fixedStep) {
        clocks = {};
        made = timing;
    }
    const int offset = (seed * 37) % 100;
    Clock& clock = clocks[static_cast<size_t>(offset + 99)];
    if (clock.steps.empty()) clock.acc = timing.fixedStep * static_cast<float>(offset) / 100.0f;
    const float stepDue = timing.fixedStep - 1e-6f;
    while (static_cast<int>(clock.steps.size()) < frames) {
        uint8_t n = 0;
        clock.acc += timing.frame;
        while (clock.acc >= stepDue) {
            clock.acc -= timing.fixedStep;
            ++n;
        }
        clock.steps.push_back(n);
    }
    return clock.steps.data();
}

// Adds `step` to `phase` once a frame while `holds(phase)` and frames remain (at most
// `frames`); returns the frames run. `holds` must stay false once it turns false as the
// phase grows. Within one binade of a positive phase each sum rounds to the phase plus the
// step rounded to the binade's spacing, so such frames are counted by bisection.
template <typename Holds>
int AdvanceWhile(float& phase, float step, int frames, const Holds& holds) {
    int run = 0;
    while (run < frames && holds(phase)) {
        int exponent = 0;
        std::frexp(phase, &exponent);
        const double spacing = std::ldexp(1.0, exponent - 24);
        const double units = static_cast<double>(step) / spacing;
        const double whole = std::floor(units);
        const double add = units - whole < 0.5 ? whole : whole + 1;  // the rounded step, in spacings
        const double start = static_cast<double>(phase) / spacing;   // a whole number below 2^24
        // Sums stay inside the binade for `inside` frames.
        const double inside = add > 0 ? std::floor((16777215.0 - start) / add) : static_cast<double>(frames);
        const int reach = static_cast<int>(std::min(inside, static_cast<double>(frames - run)));
        // A step halfway between two spacings rounds to even, which depends on the phase.
        if (!(phase > 0) || !(step > 0) || units - whole == 0.5 || reach < 1) {
            phase += step;
            ++run;
            continue;
        }
        auto at = [&](int k) { return static_cast<float>((start + k * add) * spacing); };
        int advance = reach;
        if (!holds(at(reach))) {
            int lo = 0, hi = reach;  // holds at lo, not at hi
            while (hi - lo > 1) {
                const int mid = lo + (hi - lo) / 2;
                (holds(at(mid)) ? lo : hi) = mid;
            }
            advance = hi;
        }
        phase = at(advance);
        run += advance;
    }
    return run;
}

// Windows::IsOpen for a fraction that mostly grows a little each call: the answer holds
// from the fraction it was worked out at up to the end of its window (open) or the start
// of the next one (closed), so most calls compare once.
class OpenLane {
public:
    explicit OpenLane(const Windows& w) : windows_(w) {}
    bool operator()(float f) {
        if (f >= from_ && (open_ ? f < until_ : f <= until_)) return open_;
        from_ = f;
        open_ = false;
        for (size_t i = 0; i < windows_.begin.size() && i < windows_.end.size() && !open_; ++i)
            if (windows_.begin[i] < f && f < windows_.end[i]) {
                open_ = true;
                until_ = windows_.end[i];
            }
        if (!open_) until_ = windows_.NextOpening(f);
        return open_;
    }

private:
    const Windows& windows_;
    bool open_ = false;
    float from_ = 1, until_ = 0;  // nothing known yet
};

}  // namespace

FairWindowSolver::Outcome FairWindowSolver::ClosedLoop(const SpeedModel& m, const Windows& windows,
                                                       float triggerHalfLength, float entryFraction,
                                                       float entrySpeed, float* finalZ, int timingSeed) const {
    const float dt = timing_.frame;
    const float phaseStep = dt / period_;
    // Arrivals start a fraction of a frame's travel apart, so that where a car held late
    // comes to rest is tried all along the road, not on one grid of frame steps: one that
    // stops just past the zone's end is released there while its lane is blocked.
    const float spread = static_cast<float>(timingSeed) * 0.6180339887f;
    float fol = zone_.start - triggerHalfLength - 1.5f - (spread - std::floor(spread)) * m.maxSpeed * timing_.frame;
    float v = entrySpeed;
    float body = fol - std::min(v, m.maxSpeed) * dt;
    // The cycle's fraction is phase - cycle, cycle being the phase's whole part.
    float phase = entryFraction;
    float cycle = std::floor(phase);
    bool inZone = false, isMove = true;
    int stopNum = 0;
    const float passZ = contact_.maxZ() + 0.05f;
    const float stripMin = contact_.minZ(), stripMax = contact_.maxZ();
    auto overlaps = [&](float z) { return z + triggerHalfLength > zone_.start && z - triggerHalfLength < zone_.end; };
    const int maxFrames = static_cast<int>((8 * period_ + 8) / dt);
    const uint8_t* steps = PhysicsSteps(timing_, timingSeed, maxFrames);
    OpenLane laneOpen(windows);
    for (int frame = 0; frame < maxFrames; ++frame) {
        // Physics steps: the pass-zone trigger sees the body where the last frame left it
        // (every step of a frame sees the same place, so the first one decides).
        if (steps[frame] > 0 && overlaps(body) != inZone) {
            inZone = !inZone;
            if (!inZone) stopNum = std::max(0, stopNum - 1);  // leaving the zone releases one hold
        }
        const float fraction = phase - cycle;
        if (contact_.Contact(fraction, body)) {
            if (finalZ) *finalZ = body;
            return Outcome::Hit;
        }
        // Frame update: the body copies its follower, then the follower drives.
        body = fol;
        if (body > passZ) {
            if (finalZ) *finalZ = body;
            return Outcome::Passed;
        }
        if (stopNum == 0) {
            if (v < m.maxSpeed) v += m.accel * dt;
            else v = m.maxSpeed;
        } else {
            if (v > 0) v -= m.decel * dt;
            else v = 0;
        }
        fol += std::fabs(std::min(v, m.maxSpeed)) * dt;
        // The obstacle's advice, sent only on a change; it takes effect next frame.
        if (!inZone) {
            isMove = true;
        } else {
            bool go = laneOpen(fraction);
            if (go && !isMove) {
                stopNum = std::max(0, stopNum - 1);
                isMove = true;
            } else if (!go && isMove) {
                ++stopNum;
                isMove = false;
            }
        }
        phase += phaseStep;
        if (phase >= cycle + 1) cycle = std::floor(phase);
        // A held car standing in the zone out of the parts' reach: until the advice turns to
        // "go", its frames only move the cycle on, so run just that.
        if (v == 0 && stopNum > 0 && !isMove && inZone && body == fol && overlaps(body) &&
            (body < stripMin || body > stripMax))
            frame = HoldUntilOpen(windows, frame, maxFrames, phase, cycle);
        // Past the zone no advice reaches the car any more: only its motion and the parts.
        if (!inZone && stopNum == 0 && body - triggerHalfLength >= zone_.end)
            return DriveOn(m, frame + 1, maxFrames, fol, body, v, phase, cycle, finalZ);
    }
    if (finalZ) *finalZ = body;
    return Outcome::Stuck;
}

FairWindowSolver::Outcome FairWindowSolver::DriveOn(const SpeedModel& m, int frame, int maxFrames, float fol,
                                                    float body, float v, float phase, float cycle,
                                                    float* finalZ) const {
    const float dt = timing_.frame;
    const float phaseStep = dt / period_;
    const float passZ = contact_.maxZ() + 0.05f;
    Outcome outcome = Outcome::Stuck;
    for (; frame < maxFrames; ++frame) {
        if (contact_.Contact(phase - cycle, body)) {
            outcome = Outcome::Hit;
            break;
        }
        body = fol;
        if (body > passZ) {
            outcome = Outcome::Passed;
            break;
        }
        if (v < m.maxSpeed) v += m.accel * dt;
        else v = m.maxSpeed;
        fol += std::fabs(std::min(v, m.maxSpeed)) * dt;
        phase += phaseStep;
        if (phase >= cycle + 1) cycle = std::floor(phase);
    }
    if (finalZ) *finalZ = body;
    return outcome;
}

int FairWindowSolver::HoldUntilOpen(const Windows& windows, int frame, int maxFrames, float& phase,
                                    float& cycle) const {
    const float phaseStep = timing_.frame / period_;
    while (frame + 1 < maxFrames) {
        // The advice of the next frame reads this fraction; the fraction only grows until
        // the cycle wraps, so the lane stays closed up to the next window's start.
        const float f = phase - cycle;
        if (windows.IsOpen(f)) break;
        const float opens = windows.NextOpening(f);
        frame += AdvanceWhile(phase, phaseStep, maxFrames - 1 - frame,
                              [&](float p) { return p < cycle + 1 && p - cycle <= opens; });
        if (phase < cycle + 1) break;
        cycle = std::floor(phase);
    }
    return frame;
}

std::vector<char> FairWindowSolver::ClearDepartures(const SpeedModel& m, const std::vector<Departure>& departures,
                                                    int phases) const {
    const float dt = timing_.frame;
    const float phaseStep = dt / period_;
    const float passZ = contact_.maxZ() + 0.05f;
    const float stripMin = contact_.minZ(), stripMax = contact_.maxZ();
    // A car that never stops moves the same whatever the phase: each departure's body
    // positions frame by frame, up to the frame it is past the parts, and the first frame
    // it can touch them.
    struct Run {
        std::vector<float> body;
        size_t reach = 0;
    };
    std::vector<Run> runs(departures.size());
    size_t longest = 0;
    for (size_t d = 0; d < departures.size(); ++d) {
        Run& run = runs[d];
        float fol = departures[d].z, body = fol, v = departures[d].speed;
        bool passes = false;
        for (int frame = 0; frame < 1200 && !passes; ++frame) {
            run.body.push_back(body);
            body = fol;
            passes = body > passZ;
            if (v < m.maxSpeed) v += m.accel * dt;
            else v = m.maxSpeed;
            fol += std::fabs(std::min(v, m.maxSpeed)) * dt;
        }
        if (!passes) return std::vector<char>(static_cast<size_t>(phases), 0);
        while (run.reach < run.body.size() && run.body[run.reach] < stripMin) ++run.reach;
        longest = std::max(longest, run.body.size());
    }
    std::vector<char> clear(static_cast<size_t>(phases));
    std::vector<float> fractions(longest);
    for (int k = 0; k < phases; ++k) {
        float phase = static_cast<float>(k) / phases;
        float cycle = std::floor(phase);
        for (float& f : fractions) {
            f = phase - cycle;
            phase += phaseStep;
            if (phase >= cycle + 1) cycle = std::floor(phase);
        }
        bool ok = true;
        for (const Run& run : runs) {
            // The body only moves on, so once past the strip it cannot touch.
            for (size_t i = run.reach; i < run.body.size() && run.body[i] <= stripMax && ok; ++i)
                ok = !contact_.Contact(fractions[i], run.body[i]);
            if (!ok) break;
        }
        clear[static_cast<size_t>(k)] = ok ? 1 : 0;
    }
    return clear;
}

LaneAnalysis FairWindowSolver::Solve(const SpeedModel& m, float marginSeconds) const {
    LaneAnalysis result;
    if (contact_.empty()) {
        result.ok = true;
        result.windows.begin = {0.0f};
        result.windows.end = {1.0f};
        return result;
    }
    // Where a car arriving at full speed comes to rest when it is held.
    const Windows closed;
    float waitLong = 0, waitShort = 0;
    if (ClosedLoop(m, closed, car_.halfLength, 0, m.maxSpeed, &waitLong) != Outcome::Stuck) return result;
    if (ClosedLoop(m, closed, car_.shortHalfLength, 0, m.maxSpeed, &waitShort) != Outcome::Stuck) return result;
    if (waitLong > contact_.minZ() - 0.2f || waitShort > contact_.minZ() - 0.2f) return result;
    result.waitZ = waitLong;

    // Time a car needs from rest to leave the zone (after that no advice reaches it).
    auto commitTime = [&](float from, float halfLength) {
        float z = from, v = 0, t = 0;
        while (z - halfLength < zone_.end && t < 10) {
            v = std::min(v + m.accel * timing_.frame, m.maxSpeed);
            z += v * timing_.frame;
            t += timing_.frame;
        }
        return t;
    };
    const float commit = std::max(commitTime(waitLong, car_.halfLength), commitTime(waitShort, car_.shortHalfLength));

    // A car can come to rest anywhere from where an arrival at full speed stops to just
    // short of the zone's end (held late, while driving through), and set off from there.
    const float restFirst = std::min(waitLong, waitShort);
    const float restLast = zone_.end + car_.shortHalfLength - 0.1f;
    std::vector<float> rests;
    for (int i = 0; i < 5; ++i) rests.push_back(restFirst + (restLast - restFirst) * static_cast<float>(i) / 4.0f);
    std::vector<Departure> departures = {{zone_.start - car_.halfLength, m.maxSpeed},
                                         {zone_.start - car_.shortHalfLength, m.maxSpeed}};
    for (float z : rests) departures.push_back({z, 0});
    const int n = 240;
    const std::vector<char> good = ClearDepartures(m, departures, n);
    // One simulated arrival: phase, trigger body, speed at the zone, timing seed.
    struct Arrival {
        float fraction, halfLength, speed;
        int seed;
    };
    std::vector<Arrival> arrivals;
    auto addArrivals = [&](float f, int k) {
        // Whether a late hold leaves a car inside the zone or just past its end depends on
        // the body's length, and not monotonically: the real body is tried as well.
        arrivals.push_back({f, car_.halfLength, m.maxSpeed, k});
        arrivals.push_back({f, car_.shortHalfLength, m.maxSpeed, k + 1});
        arrivals.push_back({f, car_.bodyHalfLength, m.maxSpeed, k + 3});
        if (k % 3 == 0) arrivals.push_back({f, car_.halfLength, 0.5f * m.maxSpeed, k + 2});
    };
    auto passes = [&](const Windows& w, const Arrival& a) {
        return ClosedLoop(m, w, a.halfLength, a.fraction, a.speed, nullptr, a.seed) == Outcome::Passed;
    };
    for (int step = 0; step < 7; ++step) {
        const float margin = marginSeconds + 0.05f * step;
        const int radius = static_cast<int>(std::ceil(margin / period_ * n));
        Windows w = RunsToWindows(Erode(good, radius), std::max(commit / period_, 0.04f));
        if (w.empty()) return result;
        arrivals.clear();
        // Arrivals shortly before a window closes are held late, and where they come to rest
        // changes quickly with the arrival phase: those are tried much closer together.
        const float lateSpan = std::min(0.5f, 0.6f / period_);
        const int lateEntries = 240;
        for (size_t e = 0; e < w.end.size(); ++e)
            for (int k = 0; k < lateEntries; ++k) addArrivals(w.end[e] - lateSpan * (k + 0.5f) / lateEntries, k);
        // Then arrivals all round the cycle.
        const int entries = 192;
        for (int k = 0; k < entries; ++k) addArrivals((k + 0.31f) / entries, k);
        if (AllPass(arrivals.size(), [&](size_t i) { return passes(w, arrivals[i]); })) {
            result.ok = true;
            result.windows = w;
            result.erosionSteps = step;
            return result;
        }
    }
    return result;
}

Windows ClearWindows(const ContactMap& contact, float period, float marginSeconds) {
    const int n = 720;
    std::vector<char> clear(n);
    for (int k = 0; k < n; ++k) clear[k] = contact.ClearAt(static_cast<float>(k) / n) ? 1 : 0;
    const int radius = static_cast<int>(std::ceil(marginSeconds / period * n));
    return RunsToWindows(Erode(clear, radius), 0.01f);
}

float LongestWindowSeconds(const Windows& w, float period) {
    float best = 0;
    float wrapHead = 0, wrapTail = 0;
    for (size_t i = 0; i < w.begin.size(); ++i) {
        float width = w.end[i] - w.begin[i];
        best = std::max(best, width);
        if (w.begin[i] <= 1e-4f) wrapHead = width;
        if (w.end[i] >= 1 - 1e-4f) wrapTail = width;
    }
    if (w.begin.size() > 1) best = std::max(best, wrapHead + wrapTail);
    return best * period;
}
