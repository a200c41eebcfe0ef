/*
 * Holds references to the registered toggles and enforces the one-on rule by calling back into
 * their setters. A toggle reports itself through NotifyToggleOn, and each one switched off then
 * asks AnyTogglesOn whether it may go off. Start repairs whatever state the toggles begin with.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Toggle.h"

REGISTER_COMPONENT(ToggleGroup, "ToggleGroup") { r.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (const auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Entries whose toggle is gone are dropped along the way.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r.get() || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    std::vector<Ref<Toggle>> list = toggles_;  // handlers may regroup toggles
    for (const auto& r : list) {
        Toggle* t = r.get();
        if (!t || t == on) continue;
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const auto& r : toggles_)
        if (r.get() && r->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (r.get() && r->isOn()) out.push_back(r.get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool keep = allowSwitchOff;
    // Lifted for the loop, since otherwise the last toggle on would refuse to go off; the old
    // setting returns afterwards.
    allowSwitchOff = true;
    std::vector<Ref<Toggle>> list = toggles_;
    for (const auto& r : list) {
        if (!r.get()) continue;
        if (sendCallback) r->SetIsOn(false);
        else r->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r.get(); });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
        toggles_.front()->SetIsOn(true);
        NotifyToggleOn(toggles_.front().get());
    }
    // With several on, the earliest registered wins and the rest go off with their handlers
    // called.
    std::vector<Toggle*> on = ActiveToggles();
    if (on.size() > 1) NotifyToggleOn(on.front());
}

void ToggleGroup::Start() { EnsureValidState(); }
