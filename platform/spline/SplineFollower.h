#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/spline/Spline.h"

enum class SplineDirection { Forward = 0, Backward = 1 };

// Moves its object along a line by absolute distance from the line's start. The speed is
// a magnitude (never negative); the direction says which way it is applied. Each step
// clamps the distance to [0, length] and puts the object on the line, oriented along it
// (the line's forward direction whichever way the follower moves).
//
// A plain follower steps itself every frame. Subclasses (motion controllers) override
// Update, set the speed and direction, and call MovementStep() themselves; if they
// override Awake or OnEnable they call the base first so the object is placed at once.
class SplineFollower : public Behaviour {
public:
    Ref<Spline> spline;        // unset: the nearest Spline on this object or above it
    bool orientToLine = true;  // also turn the object along the line

    float AbsolutePosition() const { return distance_; }
    // Clamped to the line once it has a length; places the object.
    void SetAbsolutePosition(float distance);
    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    SplineDirection Direction() const { return direction_; }
    void SetDirection(SplineDirection d) { direction_ = d; }
    // Length of the line followed, 0 without one.
    float Length();

    // distance += speed x seconds in the current direction, clamped; then places the object.
    void Advance(float seconds);
    // The per-frame step: Advance(Time::deltaTime()).
    void MovementStep();
    // Puts the object on the line at the current distance.
    void ApplyPose();
    // The line followed (resolving `spline` when unset), or null.
    Spline* line();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float distance_ = 0;
    float speed_ = 0;
    SplineDirection direction_ = SplineDirection::Forward;
};
