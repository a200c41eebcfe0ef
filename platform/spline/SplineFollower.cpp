/*
 * Walks an object along a line by keeping one number, the distance from the line's start, and
 * asking the Spline to place the transform there. Update steps that distance by speed and frame
 * time, while Awake, OnEnable and SetAbsolutePosition place the object without stepping. All of
 * them look the line up through line() and place nothing when there is none.
 */
#include "platform/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

Spline* SplineFollower::line() {
    if (Spline* s = spline.get()) return s;
    // Template loading checks field values on a component that has no object yet.
    if (!gameObject()) return nullptr;
    // A line found here is stored in spline, so later calls skip the search; a failed search is
    // repeated on the next call.
    Spline* found = GetComponentInParent<Spline>();
    if (found) spline = found;
    return found;
}

float SplineFollower::Length() {
    Spline* s = line();
    return s ? s->Length() : 0.0f;
}

void SplineFollower::SetAbsolutePosition(float distance) {
    float length = Length();
    // With no length to clamp to, 12 is kept as 12; on a line of length 10 it becomes 10.
    distance_ = length > 0 ? std::clamp(distance, 0.0f, length) : std::max(distance, 0.0f);
    ApplyPose();
}

void SplineFollower::SetSpeed(float speed) { speed_ = std::fabs(speed); }

void SplineFollower::Advance(float seconds) {
    Spline* s = line();
    if (!s) return;
    float step = speed_ * seconds;
    float next = direction_ == SplineDirection::Forward ? distance_ + step : distance_ - step;
    distance_ = std::clamp(next, 0.0f, s->Length());
    s->Place(transform(), distance_, orientToLine);
}

void SplineFollower::MovementStep() { Advance(Time::deltaTime()); }

void SplineFollower::ApplyPose() {
    if (Spline* s = line()) s->Place(transform(), distance_, orientToLine);
}

void SplineFollower::Awake() { ApplyPose(); }
void SplineFollower::OnEnable() { ApplyPose(); }
void SplineFollower::Update() { MovementStep(); }

REGISTER_COMPONENT(SplineFollower, "SplineFollower") {
    r.Field("spline", &SplineFollower::spline)
        .Field("orientToLine", &SplineFollower::orientToLine)
        .Property("absolutePosition", &SplineFollower::AbsolutePosition, &SplineFollower::SetAbsolutePosition)
        .Property("speed", &SplineFollower::Speed, &SplineFollower::SetSpeed)
        .Property("direction", &SplineFollower::Direction, &SplineFollower::SetDirection);
}
