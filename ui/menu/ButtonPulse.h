#pragma once
#include "platform/core/Behaviour.h"

// A gentle swell of its object while enabled, to draw the eye to an offer; back to its
// normal size when disabled.
class ButtonPulse : public Behaviour {
public:
    float amplitude = 0.06f;  // share of the size added at the top of a swell
    float period = 1.0f;      // seconds per swell

    void Update() override;
    void OnDisable() override;

private:
    float time_ = 0;
};
