#pragma once
#include "platform/core/Behaviour.h"

// On the root of every track template: when the track is instantiated, copies the line
// markers of every road piece onto the racing lines of the root, so each racer's line
// runs through its markers piece by piece.
class Track : public Behaviour {
public:
    void Awake() override;

private:
    void Assemble();
};
