/*
 * Turns a list of points into a smooth curve that is queried by distance along it. Build fits one
 * cubic between each pair of neighbouring kept points and fills a table from distance to curve
 * parameter; the queries by distance clamp their input and read the table through Locate. hint_
 * remembers the last segment found and is written even by const queries, so one curve must not be
 * queried from two threads at once. With fewer than two kept points there are no segments, and
 * queries return the single point or defaults.
 */
#include "platform/spline/SplineCurve.h"

#include <algorithm>
#include <cmath>

namespace {

// Five-point Gauss-Legendre nodes and weights on [-1, 1]: exact for polynomials up to
// degree 9, far below the 0.1 % we need for the speed of a cubic over 1/16 of a segment.
constexpr float kNodes[5] = {0.0f, -0.5384693101f, 0.5384693101f, -0.9061798459f, 0.9061798459f};
constexpr float kWeights[5] = {0.5688888889f, 0.4786286705f, 0.4786286705f, 0.2369268851f, 0.2369268851f};

constexpr float kMinSpacing = 1e-3f;

// The result lies in [-180, 180): 190 gives fmod(370, 360) = 10 and so -170, while 180 becomes
// -180. fmod keeps the sign of its input, hence the correction below zero.
float WrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

}  // namespace

void SplineCurve::Clear() {
    points_.clear();
    segments_.clear();
    table_.clear();
    length_ = 0;
    hint_ = 0;
}

void SplineCurve::Build(const std::vector<Vector3>& points, const std::vector<float>& rolls) {
    Clear();
    std::vector<float> keptRolls;
    for (size_t i = 0; i < points.size(); ++i) {
        // Measured from the last kept point. The roll is dropped together with its point, so both
        // lists stay aligned.
        if (!points_.empty() && Vector3::Distance(points_.back(), points[i]) < kMinSpacing) continue;
        points_.push_back(points[i]);
        keptRolls.push_back(i < rolls.size() ? rolls[i] : 0.0f);
    }
    const int n = static_cast<int>(points_.size());
    if (n < 2) return;

    // Mirrored end points give the first and last segments a natural end tangent.
    auto point = [&](int i) -> Vector3 {
        if (i < 0) return points_[0] * 2.0f - points_[1];
        if (i >= n) return points_[n - 1] * 2.0f - points_[n - 2];
        return points_[i];
    };
    segments_.resize(n - 1);
    table_.resize(static_cast<size_t>(n - 1) * (kSamplesPerSegment + 1));
    float total = 0;
    float roll = keptRolls[0];
    for (int i = 0; i < n - 1; ++i) {
        Vector3 p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
        // Centripetal knot spacing: square root of the chord lengths.
        float t01 = std::max(std::sqrt(Vector3::Distance(p0, p1)), 1e-4f);
        float t12 = std::max(std::sqrt(Vector3::Distance(p1, p2)), 1e-4f);
        float t23 = std::max(std::sqrt(Vector3::Distance(p2, p3)), 1e-4f);
        // Tangents at p1 and p2 per unit of this segment's parameter. The next segment uses the
        // same bracket for the shared point, so the direction runs on without a kink and only its
        // length may differ. For two points at 0 and 10 on a line, the mirrored ends are -10 and
        // 20, both tangents are 10, a and b vanish, and the position is 10u.
        Vector3 m1 = ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12) * t12;
        Vector3 m2 = ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23) * t12;

        Segment& s = segments_[i];
        s.a = p1 * 2.0f - p2 * 2.0f + m1 + m2;
        s.b = p1 * -3.0f + p2 * 3.0f - m1 * 2.0f - m2;
        s.c = m1;
        s.d = p1;
        s.roll0 = roll;
        // Turns the short way and may run past 180: from 350 to 10 the difference of -340 wraps to
        // 20, so roll1 is 370 and halfway is 360, not 180. Sweep and Evaluate wrap the result
        // back.
        s.roll1 = roll + WrapDegrees(keptRolls[i + 1] - roll);
        roll = s.roll1;
        s.start = total;

        TableEntry* row = &table_[static_cast<size_t>(i) * (kSamplesPerSegment + 1)];
        const float h = 1.0f / kSamplesPerSegment;
        for (int k = 0; k < kSamplesPerSegment; ++k) {
            float mid = (k + 0.5f) * h, sum = 0;
            for (int g = 0; g < 5; ++g) sum += kWeights[g] * s.Derivative(mid + kNodes[g] * h * 0.5f).magnitude();
            float span = sum * h * 0.5f;
            // du/ds is 1 / speed; scaled to fractions of the subdivision on both axes.
            auto slope = [&](float u) {
                float speed = s.Derivative(u).magnitude();
                // The slope is 1 where speed is constant. The cap at 4 and the fallback of 1 keep
                // a nearly stopped curve from giving huge or infinite values.
                return speed > 1e-6f ? std::min(span / (h * speed), 4.0f) : 1.0f;
            };
            row[k] = {total, span > 0 ? 1.0f / span : 0.0f, slope(k * h), slope((k + 1) * h)};
            total += span;
        }
        row[kSamplesPerSegment] = {total, 0.0f, 1.0f, 1.0f};
        s.length = total - s.start;
        s.subdivisionsPerMetre = s.length > 0 ? kSamplesPerSegment / s.length : 0.0f;
    }
    length_ = total;
}

// Needs at least one segment and a distance already clamped to 0 through length_.
void SplineCurve::Locate(float distance, int& segment, float& u) const {
    const int count = segmentCount();
    int i = std::clamp(hint_, 0, count - 1);
    if (distance < segments_[i].start || distance > segments_[i].start + segments_[i].length) {
        // Next segment first (the common case for a follower), then a binary search.
        if (i + 1 < count && distance >= segments_[i + 1].start &&
            distance <= segments_[i + 1].start + segments_[i + 1].length) {
            ++i;
        } else {
            int lo = 0, hi = count - 1;
            while (lo < hi) {
                // Rounding up lets lo = mid advance when hi is lo + 1; rounding down would loop
                // forever.
                int mid = (lo + hi + 1) / 2;
                if (segments_[mid].start <= distance) lo = mid; else hi = mid - 1;
            }
            i = lo;
        }
    }
    hint_ = i;
    const TableEntry* row = &table_[static_cast<size_t>(i) * (kSamplesPerSegment + 1)];
    // The subdivision holding the distance: guessed from an even spread, then corrected.
    const Segment& seg = segments_[i];
    int k = static_cast<int>((distance - seg.start) * seg.subdivisionsPerMetre);
    k = std::clamp(k, 0, kSamplesPerSegment - 1);
    while (k > 0 && row[k].distance > distance) --k;
    while (k < kSamplesPerSegment - 1 && row[k + 1].distance < distance) ++k;
    const TableEntry& a = row[k];
    float f = (distance - a.distance) * a.inverseSpan;
    if (a.inverseSpan > 0) {
        float f2 = f * f, f3 = f2 * f;
        // A cubic from 0 to 1 with the stored end slopes. Slopes of 1 leave f unchanged; slopes of
        // 2 and 0.5 take 0.5 to 0.25 + 0.5 - 0.0625 = 0.6875, because a slow start covers more
        // parameter per distance.
        f = (f3 - 2 * f2 + f) * a.slope0 + (-2 * f3 + 3 * f2) + (f3 - f2) * a.slope1;
    }
    segment = i;
    u = std::clamp((k + f) / kSamplesPerSegment, 0.0f, 1.0f);
}

float SplineCurve::ParameterAt(float distance) const {
    if (segments_.empty()) return 0;
    int seg;
    float u;
    Locate(std::clamp(distance, 0.0f, length_), seg, u);
    return seg + u;
}

Vector3 SplineCurve::PositionAtParameter(float t) const {
    if (segments_.empty()) return points_.empty() ? Vector3{} : points_[0];
    t = std::clamp(t, 0.0f, static_cast<float>(segmentCount()));
    // At t equal to the segment count this picks the last segment with u = 1, the end of the
    // curve.
    int seg = std::min(static_cast<int>(t), segmentCount() - 1);
    return segments_[seg].Position(t - seg);
}

Vector3 SplineCurve::PositionAt(float distance) const {
    if (segments_.empty()) return points_.empty() ? Vector3{} : points_[0];
    int seg;
    float u;
    Locate(std::clamp(distance, 0.0f, length_), seg, u);
    return segments_[seg].Position(u);
}

void SplineCurve::Sweep(float distance, Vector3& position, Vector3& direction, float& roll) const {
    direction = {};
    roll = 0;
    if (segments_.empty()) {
        position = points_.empty() ? Vector3{} : points_[0];
        return;
    }
    int seg;
    float u;
    Locate(std::clamp(distance, 0.0f, length_), seg, u);
    const Segment& s = segments_[seg];
    position = s.Position(u);
    // Left at its raw length, unlike the tangent from Evaluate, so callers must accept any length,
    // including zero.
    direction = s.Derivative(u);
    float r = s.roll0 + (s.roll1 - s.roll0) * u;
    roll = r < -180.0f || r > 180.0f ? WrapDegrees(r) : r;
}

SplineCurve::Sample SplineCurve::Evaluate(float distance) const {
    Sample out;
    out.tangent = Vector3::forward();
    if (segments_.empty()) {
        if (!points_.empty()) out.position = points_[0];
        return out;
    }
    int seg;
    float u;
    Locate(std::clamp(distance, 0.0f, length_), seg, u);
    const Segment& s = segments_[seg];
    out.position = s.Position(u);
    Vector3 d = s.Derivative(u);
    // Where the curve almost stops, the derivative gives no usable direction, so the chord from u
    // - 0.001 to u + 0.001, cut to [0, 1], is used instead.
    if (float sq = d.sqrMagnitude(); sq > 1e-12f) out.tangent = d * (1.0f / std::sqrt(sq));
    else out.tangent = (s.Position(std::min(u + 1e-3f, 1.0f)) - s.Position(std::max(u - 1e-3f, 0.0f))).normalized();
    float r = s.roll0 + (s.roll1 - s.roll0) * u;
    out.roll = r < -180.0f || r > 180.0f ? WrapDegrees(r) : r;
    return out;
}
