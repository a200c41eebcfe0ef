#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Toggle;

// Keeps at most one of its toggles on: switching one on switches the others off (each
// firing its own handler first). Without allowSwitchOff one always stays on: pressing the
// one that is on leaves it on, and when the group starts with none on, the first is
// switched on.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Switches off every toggle but `t`.
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    void EnsureValidState();
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

    void Start() override;

private:
    std::vector<Ref<Toggle>> toggles_;
};
