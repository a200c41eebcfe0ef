#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"
#include "platform/ui/Tween.h"

class CanvasGroup;

// A short entrance each time its object is shown: after `delay` it grows from `fromScale`
// of its size with a small overshoot and fades in. Taps reach it throughout; hiding it
// mid-way leaves it at its full size and opacity.
class PopIn : public Behaviour {
public:
    float fromScale = 0.85f;
    float seconds = 0.22f;
    float delay = 0;
    bool fade = true;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(float t);
    Tween tween_;
    CanvasGroup* group_ = nullptr;
    Vector3 rest_{1, 1, 1};
    bool restKnown_ = false;
};
