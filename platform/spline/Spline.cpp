#include "platform/spline/Spline.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/spline/SplineFollower.h"

void Spline::Refresh() { Rebuild(); }

const SplineCurve& Spline::curve() {
    EnsureCurrent();
    return curve_;
}

float Spline::Length() {
    EnsureCurrent();
    return curve_.length();
}

int Spline::ControlPointCount() {
    EnsureCurrent();
    return curve_.pointCount();
}

void Spline::EnsureCurrent() {
    if (!built_ || transform()->childCount() != static_cast<int>(childIds_.size())) {
        Rebuild();
        return;
    }
    int frame = Time::frameCount();
    if (frame == checkedFrame_) return;
    checkedFrame_ = frame;
    // Nothing was set on a point and no child came, went or moved in the order.
    const uint32_t changes = transform()->childChangeCount();
    if (changes == seenChildChanges_) return;
    if (PointsChanged()) Rebuild();
    else seenChildChanges_ = changes;
}

bool Spline::PointsChanged() {
    const auto& children = transform()->children();
    size_t k = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        const Transform* child = children[i];
        if (child->id() != childIds_[i]) return true;
        if (!childIsPoint_[i]) continue;
        // Set again since last seen: only a different value counts (an animation may
        // write the same pose every frame).
        if (child->localChangeCount() != pointChangeCounts_[k]) {
            if (child->localPosition() != pointPositions_[k] || child->localRotation() != pointRotations_[k])
                return true;
            pointChangeCounts_[k] = child->localChangeCount();
        }
        ++k;
    }
    return false;
}

void Spline::Rebuild() {
    const auto& children = transform()->children();
    childIds_.clear();
    childIsPoint_.clear();
    pointPositions_.clear();
    pointRotations_.clear();
    pointChangeCounts_.clear();
    std::vector<float> rolls;
    for (Transform* child : children) {
        childIds_.push_back(child->id());
        bool point = child->gameObject()->GetComponent<SplineFollower>() == nullptr;
        childIsPoint_.push_back(point ? 1 : 0);
        child->SetWatchedByParent(point);
        if (!point) continue;
        pointPositions_.push_back(child->localPosition());
        pointRotations_.push_back(child->localRotation());
        pointChangeCounts_.push_back(child->localChangeCount());
        rolls.push_back(child->localEulerAngles().z);
    }
    curve_.Build(pointPositions_, rolls);
    seenChildChanges_ = transform()->childChangeCount();
    built_ = true;
    checkedFrame_ = Time::frameCount();
}

Spline::Pose Spline::PoseAt(float distance) {
    EnsureCurrent();
    SplineCurve::Sample s = curve_.Evaluate(distance);
    Transform* t = transform();
    Pose p;
    p.position = t->TransformPoint(s.position);
    Vector3 tangent = t->rotation() * Vector3::Scale(t->lossyScale(), s.tangent);
    p.tangent = tangent.sqrMagnitude() > 1e-12f ? tangent.normalized() : Vector3::forward();
    float heading = std::atan2(p.tangent.x, p.tangent.z) * Mathf::Rad2Deg;
    p.heading = heading < 0 ? heading + 360.0f : heading;
    p.pitch = std::asin(Mathf::Clamp(-p.tangent.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    p.roll = s.roll;
    p.rotation = Quaternion::Euler(p.pitch, p.heading, p.roll);
    return p;
}

namespace {

// Euler(pitch, heading, roll) along a direction of any length, without trigonometry
// for the first two: a half-angle rotation is proportional to (sin a, 1 + cos a) on its
// axis, and the direction gives both (scaled alike) for heading and for pitch. Left
// unnormalised: Transform normalises every rotation it is given.
Quaternion RotationAlong(Vector3 d, float rollDegrees) {
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length < 1e-9f) return Quaternion::identity();
    Quaternion yaw{0, d.x, 0, flat + d.z};
    if (yaw.y * yaw.y + yaw.w * yaw.w < 1e-12f * length * length)
        yaw = flat > 1e-6f * length ? Quaternion{0, 1, 0, 0} : Quaternion::identity();
    Quaternion q = yaw * Quaternion{-d.y, 0, 0, length + flat};
    if (rollDegrees != 0) {
        float half = rollDegrees * Mathf::Deg2Rad * 0.5f;
        q = q * Quaternion{0, 0, std::sin(half), std::cos(half)};
    }
    return q;
}

}  // namespace

void Spline::Place(Transform* t, float distance, bool orient) {
    EnsureCurrent();
    if (curve_.pointCount() == 0) return;
    Transform* self = transform();
    // A follower riding below an unturned, unscaled line (the usual case) is placed in
    // local values directly, skipping the world conversions.
    const bool local = t->parent() == self && self->rotation() == Quaternion::identity() &&
                       self->lossyScale() == Vector3::one();
    if (!orient) {
        Vector3 p = curve_.PositionAt(distance);
        if (local) t->SetLocalPosition(p);
        else t->SetPosition(self->TransformPoint(p));
        return;
    }
    Vector3 position, direction;
    float roll;
    curve_.Sweep(distance, position, direction, roll);
    if (local) {
        t->SetLocalPosition(position);
        t->SetLocalRotation(RotationAlong(direction, roll));
        return;
    }
    direction = self->rotation() * Vector3::Scale(self->lossyScale(), direction);
    t->SetPositionAndRotation(self->TransformPoint(position), RotationAlong(direction, roll));
}

Vector3 Spline::PositionAt(float distance) {
    EnsureCurrent();
    return transform()->TransformPoint(curve_.PositionAt(distance));
}

Vector3 Spline::TangentAt(float distance) { return PoseAt(distance).tangent; }

REGISTER_COMPONENT(Spline, "Spline") {}
