#include "tools/trackgen/FairWindows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace {

float Frac(float f) { return f - std::floor(f); }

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
    const std::vector<float>& rawLo = raw.lo;
    const std::vector<float>& rawHi = raw.hi;
    const int radius = static_cast<int>(std::ceil((1.0f / 60.0f) / period * n_)) + 1;
    lo_.assign(n_, 1e9f);
    hi_.assign(n_, -1e9f);
    for (int i = 0; i < n_; ++i) {
        for (int d = -radius; d <= radius; ++d) {
            int j = ((i + d) % n_ + n_) % n_;
            if (rawLo[j] > rawHi[j]) continue;
            lo_[i] = std::min(lo_[i], rawLo[j]);
            hi_[i] = std::max(hi_[i], rawHi[j]);
        }
        if (lo_[i] <= hi_[i]) {
            minZ_ = std::min(minZ_, lo_[i]);
            maxZ_ = std::max(maxZ_, hi_[i]);
        }
    }
}

int ContactMap::Index(float fraction) const {
    // Rounds half up like lround for these non-negative values; the double sum is exact.
    int i = static_cast<int>(std::floor(static_cast<double>(Frac(fraction) * n_) + 0.5));
    return i >= n_ ? i - n_ : i;
}

bool ContactMap::ClearAt(float fraction) const {
    int i = Index(fraction);
    return lo_[i] > hi_[i];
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
    const int n = static_cast<int>(ok.size());
    std::vector<char> out(n, 0);
    for (int i = 0; i < n; ++i) {
        bool all = true;
        for (int d = -radius; d <= radius && all; ++d) all = ok[((i + d) % n + n) % n] != 0;
        out[i] = all ? 1 : 0;
    }
    return out;
}

}  // namespace

FairWindowSolver::FairWindowSolver(const ContactMap& contact, const PassZone& zone, float period, const CarBox& car)
    : contact_(contact), zone_(zone), period_(period), car_(car) {}

FairWindowSolver::Outcome FairWindowSolver::ClosedLoop(const SpeedModel& m, const Windows& windows,
                                                       float triggerHalfLength, float entryFraction,
                                                       float entrySpeed, float* finalZ, int timingSeed) const {
    const float dt = timing_.frame, fixed = timing_.fixedStep;
    // Arrivals start a fraction of a frame's travel apart, so that where a car held late
    // comes to rest is tried all along the road, not on one grid of frame steps: one that
    // stops just past the zone's end is released there while its lane is blocked.
    const float spread = static_cast<float>(timingSeed) * 0.6180339887f;
    float fol = zone_.start - triggerHalfLength - 1.5f - (spread - std::floor(spread)) * m.maxSpeed * timing_.frame;
    float v = entrySpeed;
    float body = fol - std::min(v, m.maxSpeed) * dt;
    float phase = entryFraction;
    float acc = fixed * static_cast<float>((timingSeed * 37) % 100) / 100.0f;
    bool inZone = false, isMove = true;
    int stopNum = 0;
    const float passZ = contact_.maxZ() + 0.05f;
    const int maxFrames = static_cast<int>((8 * period_ + 8) / dt);
    for (int frame = 0; frame < maxFrames; ++frame) {
        // Physics steps: the pass-zone trigger sees the body where the last frame left it.
        acc += dt;
        while (acc >= fixed - 1e-6f) {
            acc -= fixed;
            bool overlap = body + triggerHalfLength > zone_.start && body - triggerHalfLength < zone_.end;
            if (overlap && !inZone) {
                inZone = true;
            } else if (!overlap && inZone) {
                inZone = false;
                stopNum = std::max(0, stopNum - 1);  // leaving the zone releases one hold
            }
        }
        if (!contact_.empty() && contact_.Contact(Frac(phase), body)) {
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
            bool go = windows.IsOpen(Frac(phase));
            if (go && !isMove) {
                stopNum = std::max(0, stopNum - 1);
                isMove = true;
            } else if (!go && isMove) {
                ++stopNum;
                isMove = false;
            }
        }
        phase += dt / period_;
    }
    if (finalZ) *finalZ = body;
    return Outcome::Stuck;
}

bool FairWindowSolver::OpenLoopClears(const SpeedModel& m, float startZ, float startSpeed, float startFraction,
                                      int timingSeed) const {
    (void)timingSeed;
    const float dt = timing_.frame;
    float fol = startZ, body = startZ, v = startSpeed, phase = startFraction;
    const float passZ = contact_.maxZ() + 0.05f;
    for (int frame = 0; frame < 1200; ++frame) {
        if (!contact_.empty() && contact_.Contact(Frac(phase), body)) return false;
        body = fol;
        if (body > passZ) return true;
        if (v < m.maxSpeed) v += m.accel * dt;
        else v = m.maxSpeed;
        fol += std::fabs(std::min(v, m.maxSpeed)) * dt;
        phase += dt / period_;
    }
    return false;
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
    const int n = 240;
    std::vector<char> good(n);
    for (int k = 0; k < n; ++k) {
        const float f = static_cast<float>(k) / n;
        bool ok = OpenLoopClears(m, zone_.start - car_.halfLength, m.maxSpeed, f) &&
                  OpenLoopClears(m, zone_.start - car_.shortHalfLength, m.maxSpeed, f);
        for (size_t r = 0; r < rests.size() && ok; ++r) ok = OpenLoopClears(m, rests[r], 0, f);
        good[k] = ok ? 1 : 0;
    }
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
    // The arrival that failed the last margin is tried first at the next one: it usually
    // fails again, and the whole sweep is then spared.
    bool hasFailed = false;
    Arrival failed{};
    for (int step = 0; step < 7; ++step) {
        const float margin = marginSeconds + 0.05f * step;
        const int radius = static_cast<int>(std::ceil(margin / period_ * n));
        Windows w = RunsToWindows(Erode(good, radius), std::max(commit / period_, 0.04f));
        if (w.empty()) return result;
        if (hasFailed && !passes(w, failed)) continue;
        arrivals.clear();
        // Arrivals shortly before a window closes are held late, and where they come to rest
        // changes quickly with the arrival phase: those are tried much closer together, and
        // first, since they are the ones that fail.
        const float lateSpan = std::min(0.5f, 0.6f / period_);
        const int lateEntries = 240;
        for (size_t e = 0; e < w.end.size(); ++e)
            for (int k = 0; k < lateEntries; ++k) addArrivals(w.end[e] - lateSpan * (k + 0.5f) / lateEntries, k);
        // Then arrivals all round the cycle.
        const int entries = 192;
        for (int k = 0; k < entries; ++k) addArrivals((k + 0.31f) / entries, k);
        hasFailed = false;
        for (const Arrival& a : arrivals)
            if (!passes(w, a)) {
                hasFailed = true;
                failed = a;
                break;
            }
        if (!hasFailed) {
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
