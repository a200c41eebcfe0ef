#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

// Makes a changing number land: each time its text changes, the text jumps to `punch`
// times its size and settles back within `seconds` (the countdown's 3, 2, 1).
class TextPunch : public Behaviour {
public:
    float punch = 1.45f;
    float seconds = 0.3f;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    std::string last_;
    Vector3 rest_{1, 1, 1};
    bool restKnown_ = false;
};
