#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

class Graphic;
class ToggleGroup;

// An on/off switch. A press toggles it and fires onValueChanged with the new state; its
// `graphic` (the check mark) shows while it is on. In a group, switching it on switches
// the group's others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return group_.get(); }
    // Joins a group (null leaves it); a toggle that is on switches the group's others off.
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    LINERACER_REFLECTABLE(Toggle)
    void Set(bool value, bool notify);
    void PlayEffect();
    void JoinGroup(ToggleGroup* g, bool remember);
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};
