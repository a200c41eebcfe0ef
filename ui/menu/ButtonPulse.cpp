/*
 * Scales the object each frame along a raised cosine on unscaled time, so it keeps pulsing while
 * the game is paused.
 */
#include "ui/menu/ButtonPulse.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

REGISTER_COMPONENT(ButtonPulse, "ButtonPulse") {
    r.Field("amplitude", &ButtonPulse::amplitude).Field("period", &ButtonPulse::period);
}

void ButtonPulse::Update() {
    time_ += Time::unscaledDeltaTime();
    float phase = period > 0 ? time_ / period : 0;
    // Runs from 1 at phase 0 to 1 + amplitude at half a period.
    float s = 1 + amplitude * 0.5f * (1 - std::cos(phase * 6.2831853f));
    transform()->SetLocalScale({s, s, 1});
}

void ButtonPulse::OnDisable() {
    time_ = 0;
    transform()->SetLocalScale({1, 1, 1});
}
