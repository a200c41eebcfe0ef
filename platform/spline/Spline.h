#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/spline/SplineCurve.h"

class Transform;

// A racing line: a smooth curve through its child objects in child order. Children that
// carry a SplineFollower ride on the line and are not control points. A control point's
// local z rotation is the line's roll there. The curve lives in the line's local space
// (distances in its local units), so moving the line moves the curve.
//
// The line rebuilds itself when children come or go (checked on every query) and when a
// control point moves (its points tell it; looked at once per frame); call Refresh()
// after moving points within a frame if the new shape must count at once.
class Spline final : public Component {
public:
    struct Pose {
        Vector3 position;   // world
        Vector3 tangent;    // world, unit, in the line's forward direction
        float heading = 0;  // degrees about the world up: 0 along +Z, 90 along +X
        float pitch = 0;    // degrees, positive when the line goes down
        float roll = 0;     // degrees
        Quaternion rotation;  // Euler(pitch, heading, roll)
    };

    float Length();
    int ControlPointCount();
    Pose PoseAt(float distance);
    Vector3 PositionAt(float distance);
    Vector3 TangentAt(float distance);
    float HeadingAt(float distance) { return PoseAt(distance).heading; }
    float RollAt(float distance) { return PoseAt(distance).roll; }

    // Puts `t` on the line at a distance: position, and the line's orientation when
    // `orient` is set. Cheaper than PoseAt for the follower's per-frame step.
    void Place(Transform* t, float distance, bool orient);

    void Refresh();
    // The curve in the line's local space.
    const SplineCurve& curve();

private:
    void EnsureCurrent();
    bool PointsChanged();
    void Rebuild();

    SplineCurve curve_;
    // What the curve was built from: every child (kept or not) and the kept points.
    std::vector<ObjectId> childIds_;
    std::vector<char> childIsPoint_;
    std::vector<Vector3> pointPositions_;
    std::vector<Quaternion> pointRotations_;
    // Each point's local change count when last seen: an unset point is not compared.
    std::vector<uint32_t> pointChangeCounts_;
    uint32_t seenChildChanges_ = 0;  // the line's Transform::childChangeCount() when last checked
    bool built_ = false;
    int checkedFrame_ = -1;
};
