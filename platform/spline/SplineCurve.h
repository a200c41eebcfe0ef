#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Vector3.h"

// A smooth open curve through control points (centripetal Catmull-Rom, which neither
// overshoots nor loops on uneven spacing) with an arc-length table, so it can be walked
// by distance. Pure maths: positions are in whatever space the points were given in.
class SplineCurve {
public:
    struct Sample {
        Vector3 position;
        Vector3 tangent;  // unit; +Z when the curve has no extent
        float roll = 0;   // degrees, interpolated between the control points' rolls
    };

    // Rolls (degrees) may be empty or have one entry per point. Points closer than a
    // millimetre to their predecessor are dropped: they would give a degenerate segment.
    void Build(const std::vector<Vector3>& points, const std::vector<float>& rolls = {});
    void Clear();

    float length() const { return length_; }
    // Control points kept after dropping duplicates.
    int pointCount() const { return static_cast<int>(points_.size()); }
    int segmentCount() const { return static_cast<int>(segments_.size()); }

    // Everything at a distance from the start, clamped to [0, length].
    Sample Evaluate(float distance) const;
    Vector3 PositionAt(float distance) const;
    // Position, unnormalised direction of travel (zero when the curve has no extent) and
    // roll: Evaluate without the tangent's normalisation, for per-frame placement.
    void Sweep(float distance, Vector3& position, Vector3& direction, float& roll) const;
    // Point at curve parameter t in [0, segmentCount] (segment index + local fraction);
    // tools and tests use it to check the distance table against the curve itself.
    Vector3 PositionAtParameter(float t) const;
    // Curve parameter at a distance (inverse of the arc-length table).
    float ParameterAt(float distance) const;

    // Subdivisions of each segment in the arc-length table.
    static constexpr int kSamplesPerSegment = 16;

private:
    struct Segment {
        Vector3 a, b, c, d;  // p(u) = a u^3 + b u^2 + c u + d, u in [0, 1]
        float roll0 = 0, roll1 = 0;
        float start = 0;   // distance at u = 0
        float length = 0;
        float subdivisionsPerMetre = 0;
        Vector3 Position(float u) const { return ((a * u + b) * u + c) * u + d; }
        Vector3 Derivative(float u) const { return (a * (3 * u) + b * 2) * u + c; }
    };

    // Segment index and local fraction at a distance already clamped to the line.
    void Locate(float distance, int& segment, float& u) const;

    std::vector<Vector3> points_;
    std::vector<Segment> segments_;
    // kSamplesPerSegment + 1 entries per segment, at evenly spaced u: the distance from
    // the line's start, and for the subdivision that starts there the end slopes of u as
    // a function of distance. The inverse is then a cubic Hermite in the distance, which
    // follows the speed's change inside a subdivision instead of assuming it constant.
    struct TableEntry {
        float distance;
        float inverseSpan;     // 1 / length of the subdivision
        float slope0, slope1;  // d(fraction of u) / d(fraction of distance) at both ends
    };
    std::vector<TableEntry> table_;
    float length_ = 0;
    // Last segment found: followers walk forward a little each frame, so the next
    // lookup usually lands in the same or the following segment.
    mutable int hint_ = 0;
};
