/*
 * Polls GameControl each frame, shows the word on the first frame with gameGo set and hides it
 * `seconds` later. shown_ limits this to one flash per enabling, since gameGo can stay set;
 * OnEnable clears it again.
 */
#include "ui/race/GoFlash.h"

#include "platform/core/ComponentRegistry.h"
#include "race/GameControl.h"

REGISTER_COMPONENT(GoFlash, "GoFlash") { r.Field("word", &GoFlash::word).Field("seconds", &GoFlash::seconds); }

void GoFlash::Awake() {
    if (GameObject* control = GameObject::Find("Control")) gameControl_ = control->GetComponent<GameControl>();
}

void GoFlash::OnEnable() {
    shown_ = false;
    Hide();
}

void GoFlash::Update() {
    GameControl* gc = gameControl_.get();
    if (shown_ || !gc || !gc->gameGo) return;
    shown_ = true;
    if (GameObject* w = word.get()) w->SetActive(true);
    Invoke(&GoFlash::Hide, seconds);
}

void GoFlash::Hide() {
    if (GameObject* w = word.get()) w->SetActive(false);
}
