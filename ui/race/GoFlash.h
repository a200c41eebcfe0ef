#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class GameControl;

// "GO!" over the controls for a moment when the race starts: the countdown closes itself
// in the very step in which it writes the word, so the word lives here instead.
class GoFlash : public Behaviour {
public:
    Ref<GameObject> word;   // shown from the start signal for `seconds`
    float seconds = 0.8f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Hide();

private:
    Ref<GameControl> gameControl_;
    bool shown_ = false;
};
