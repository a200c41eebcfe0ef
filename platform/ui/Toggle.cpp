/*
 * Keeps a switch's state, its graphic and its group in step. Clicks and both setters go through
 * Set, which stores the value, lets the group react, updates the graphic and fires the handler
 * last. Enabling registers with the remembered group; disabling only withdraws from it.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

REGISTER_COMPONENT(Toggle, "Toggle") {
    r.Inherit<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("group", &Toggle::group_)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) {
        PlayEffect();
        return;
    }
    // Stored before the group is told, so that while the others switch off, AnyTogglesOn already
    // finds this one on and the keep-one rule does not turn them back on.
    isOn_ = value;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // In a group that keeps one on, the last one on cannot go off.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    PlayEffect();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect() {
    if (Graphic* g = graphic.get()) g->SetAlphaMultiplier(isOn_ ? 1.0f : 0.0f);
}

void Toggle::JoinGroup(ToggleGroup* g, bool remember) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    if (remember) group_ = g;
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::SetGroup(ToggleGroup* g) { JoinGroup(g, true); }

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    JoinGroup(group_.get(), false);
    PlayEffect();
}

void Toggle::Start() { PlayEffect(); }

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}
