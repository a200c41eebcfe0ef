#pragma once
#include "platform/core/Behaviour.h"

// Turns its object about the vertical axis: the podium a showroom car stands on.
class CarTurntable : public Behaviour {
public:
    float degreesPerSecond = 30;

    void Update() override;
};
