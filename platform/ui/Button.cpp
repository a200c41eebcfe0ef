#include "platform/ui/Button.h"

REGISTER_COMPONENT(Button, "Button") {
    r.Inherit<Selectable>()
        .Field("onClick", &Button::onClick)
        .Field("onPointerDown", &Button::onPointerDown)
        .Field("onPointerUp", &Button::onPointerUp);
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    downSent_ = true;
    onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    // Every press that was announced gets its release, even if the button was disabled
    // in between.
    if (!downSent_) return;
    downSent_ = false;
    onPointerUp.Invoke();
}

void Button::OnDisable() {
    Selectable::OnDisable();
    downSent_ = false;
}
