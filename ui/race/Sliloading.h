#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class UIManager;

// Sits on the matching screen's loading animation: when the animation ends (its event
// calls AnimLoadingCall) the countdown and the in-race controls replace the screen.
class Sliloading : public Behaviour {
public:
    Ref<UIManager> uIManager;
    // An animation that lost its end event must not strand the player on the matching
    // screen: after this long the swap happens anyway (the event, when it comes, rules).
    float fallbackSeconds = 5;

    void AnimLoadingCall();
    void FallbackLoadingCall();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
