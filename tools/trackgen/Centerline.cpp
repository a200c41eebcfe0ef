/*
 * Turns a list of road sections into a line that can be queried by distance for position, heading,
 * height and tilt. The constructor chains the sections, starting one at the height and heading
 * where the last ended, then integrates the heading into a table of x and z samples. Queries find
 * their section by binary search and evaluate its shape at the fraction u, from 0 to 1, of its
 * length; x and z are read from the table instead. The list needs at least one section, and
 * section lengths must be above zero because they are divisors.
 */
#include "tools/trackgen/Centerline.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

double Smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
}  // namespace

Centerline::Centerline(std::vector<Section> sections) : sections_(std::move(sections)) {
    double s = 0, y = 0, heading = 0;
    for (Section& sec : sections_) {
        sec.start = s;
        sec.y0 = y;
        sec.heading0 = heading;
        s += sec.length;
        // Reads the y0 stored just above, so the order matters; the result at u = 1 becomes the
        // next section's y0.
        y = LocalHeight(sec, 1.0);
        heading = LocalHeading(sec, 1.0);
    }
    // Must be set before the sampling below, because HeadingDeg and Height clamp to it.
    length_ = s;
    // Rounding up carries the table to or past the end: 10.1 m gives 42 samples, the last at 10.25
    // m, reached on the clamped final heading.
    int n = static_cast<int>(std::ceil(length_ / kStep)) + 1;
    xs_.assign(n, 0);
    zs_.assign(n, 0);
    minY_ = maxY_ = 0;
    double x = 0, z = 0;
    for (int i = 1; i < n; ++i) {
        double a = (i - 1) * kStep, b = i * kStep;
        // Simpson's rule on the heading: millimetre-exact over a whole track.
        double h0 = HeadingDeg(a) * kDeg, hm = HeadingDeg(0.5 * (a + b)) * kDeg, h1 = HeadingDeg(b) * kDeg;
        double ds = b - a;
        x += ds / 6 * (std::sin(h0) + 4 * std::sin(hm) + std::sin(h1));
        z += ds / 6 * (std::cos(h0) + 4 * std::cos(hm) + std::cos(h1));
        xs_[i] = x;
        zs_[i] = z;
    }
    // Point needs the finished table. The bounds follow the centre line at whole metres and leave
    // out the road's width.
    boundsMin_ = boundsMax_ = Point(0);
    for (double d = 0; d <= length_; d += 1.0) {
        Vector3 p = Point(d);
        minY_ = std::min(minY_, static_cast<double>(p.y));
        maxY_ = std::max(maxY_, static_cast<double>(p.y));
        boundsMin_ = {std::min(boundsMin_.x, p.x), std::min(boundsMin_.y, p.y), std::min(boundsMin_.z, p.z)};
        boundsMax_ = {std::max(boundsMax_.x, p.x), std::max(boundsMax_.y, p.y), std::max(boundsMax_.z, p.z)};
    }
}

int Centerline::SectionAt(double s) const {
    int lo = 0, hi = static_cast<int>(sections_.size()) - 1;
    while (lo < hi) {
        // Rounding up guarantees progress: with lo = 0 and hi = 1, rounding down would repeat mid
        // = 0 forever. A distance on a shared boundary belongs to the later section.
        int mid = (lo + hi + 1) / 2;
        if (sections_[mid].start <= s) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

double Centerline::LocalHeading(const Section& sec, double u) const {
    if (sec.kind != Section::Kind::Curve) return sec.heading0;
    // Curvature rises and falls as 1 - cos: no kink where the bend starts or ends.
    return sec.heading0 + sec.turnDeg * (u - std::sin(2 * kPi * u) / (2 * kPi));
}

double Centerline::LocalHeight(const Section& sec, double u) const {
    switch (sec.kind) {
        // A hill is back at y0 when u = 1, while a ramp or curve ends at y0 + rise.
        case Section::Kind::Hill: return sec.y0 + sec.rise * 0.5 * (1 - std::cos(2 * kPi * u));
        case Section::Kind::Ramp:
        case Section::Kind::Curve: return sec.y0 + sec.rise * 0.5 * (1 - std::cos(kPi * u));
        case Section::Kind::Jump: {
            // A kicker: up, a short flat lip, then down to the old level. The road never breaks.
            if (u < 0.45) return sec.y0 + sec.rise * Smooth(u / 0.45);
            if (u < 0.55) return sec.y0 + sec.rise;
            return sec.y0 + sec.rise * (1 - Smooth((u - 0.55) / 0.45));
        }
        case Section::Kind::Drop: return sec.y0 + DropShape::Height(sec, u * sec.length);
        default: return sec.y0;
    }
}

// Here x is in metres, not a fraction. The kicker's grade triangle has area 0.5 * 9 * k, which is
// exactly rise; the face then takes off 1.35 * fall. With rise 0.5 and fall 1 the landing lies
// 0.85 below the start.
double DropShape::Height(const Section& sec, double x) {
    // The grade runs linearly between the corners below; the height is its integral.
    const double k = KickerGrade(sec), m = -sec.fall;
    const double corners[6][2] = {{0, 0},
                                  {0.5 * kKicker, k},
                                  {kKicker, 0},
                                  {kKicker + kBreak, m},
                                  {kKicker + kBreak + kFace, m},
                                  {kKicker + kBreak + kFace + kLevelOut, 0}};
    double y = 0;
    for (int i = 0; i < 5; ++i) {
        const double a = corners[i][0], b = corners[i + 1][0];
        const double ga = corners[i][1], gb = corners[i + 1][1];
        if (x <= a) return y;
        const double t = std::min(x, b) - a;
        y += ga * t + 0.5 * (gb - ga) / (b - a) * t * t;
    }
    return y;
}

double Centerline::HeadingDeg(double s) const {
    s = std::clamp(s, 0.0, length_);
    const Section& sec = sections_[SectionAt(s)];
    return LocalHeading(sec, (s - sec.start) / sec.length);
}

double Centerline::Height(double s) const {
    s = std::clamp(s, 0.0, length_);
    const Section& sec = sections_[SectionAt(s)];
    return LocalHeight(sec, (s - sec.start) / sec.length);
}

double Centerline::Grade(double s) const {
    const double h = 0.05;
    return (Height(s + h) - Height(s - h)) / (2 * h);
}

Vector3 Centerline::Point(double s) const {
    // Before its start the road runs straight back along its first heading (the run-up).
    if (s < 0) return Point(0) + Forward(0) * static_cast<float>(s);
    s = std::clamp(s, 0.0, length_);
    double f = s / kStep;
    // Keeps i + 1 inside the table: at the end of a 10 m line f is 40, so i becomes 39 and t
    // becomes 1.
    int i = std::min(static_cast<int>(f), static_cast<int>(xs_.size()) - 2);
    double t = f - i;
    // Within one step the line is a circular arc of the local heading; a linear blend of
    // the end points is within a tenth of a millimetre of it.
    double x = xs_[i] + (xs_[i + 1] - xs_[i]) * t;
    double z = zs_[i] + (zs_[i + 1] - zs_[i]) * t;
    return {static_cast<float>(x), static_cast<float>(Height(s)), static_cast<float>(z)};
}

double Centerline::BankDeg(double s) const {
    if (s < 0 || s > length_) return 0;
    const Section& sec = sections_[SectionAt(s)];
    if (sec.kind != Section::Kind::Curve || sec.bankDeg == 0) return 0;
    // The squared sine also has zero slope at both ends, so the tilt starts and stops gently; a
    // quarter of the way in it is half of bankDeg.
    const double w = std::sin(kPi * (s - sec.start) / sec.length);
    return sec.bankDeg * w * w;
}

Vector3 Centerline::Surface(double s, double offset) const {
    const double b = BankDeg(s) * kDeg;
    // The offset is measured along the tilted surface: 3 m at a bank of 10 degrees is 2.95 m
    // sideways and 0.52 m down.
    return Point(s) + Right(s) * static_cast<float>(offset * std::cos(b)) +
           Vector3{0, static_cast<float>(-offset * std::sin(b)), 0};
}

Vector3 Centerline::Forward(double s) const {
    double h = HeadingDeg(s) * kDeg;
    return {static_cast<float>(std::sin(h)), 0, static_cast<float>(std::cos(h))};
}

Vector3 Centerline::Right(double s) const {
    double h = HeadingDeg(s) * kDeg;
    return {static_cast<float>(std::cos(h)), 0, static_cast<float>(-std::sin(h))};
}
