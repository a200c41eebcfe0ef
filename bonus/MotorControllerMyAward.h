#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/spline/SplineFollower.h"

class AwardSceneContor;

// Moves one of the bonus level's three cars along its line. Holding the screen anywhere
// speeds all three up at once, letting go brakes them; there are no power-ups, trails or
// engine sound here. The car body copies this object's position.
class MotorControllerMyAward : public SplineFollower {
public:
    float MaxSpeed = 19;       // line units per second; set by the car body
    float accelerated = 0.5f;  // gain per second while held; set by the car body
    float deceleration = 0.8f; // loss per second while released; set by the car body
    int aiProbability = 90;    // copied from the car body, not used here
    std::vector<float> points; // ascending distances along the line
    Ref<AwardSceneContor> gameControl;
    float nowPoints = 0;       // last entry of `points` passed
    float mySpeed = 0;         // commanded speed

    // The drive input of the bonus level: the primary pointer held anywhere on the
    // screen, the in-race drive button included (keys and pads press it).
    static bool Held();

    void OnEnable() override;
    void Update() override;
};
