#pragma once
#include "platform/core/Behaviour.h"
#include "platform/ui/Tween.h"

// Pulses the drive button's label until the player first holds the button, so a new
// player sees what to do; once the car has been driven it stands still.
class DriveHint : public Behaviour {
public:
    float scale = 1.08f;   // at the top of a pulse
    float seconds = 0.45f; // half a pulse

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    Tween pulse_;
    bool done_ = false;
};
