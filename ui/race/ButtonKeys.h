#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

// Lets keys and gamepad buttons press the on-screen button they sit on: a key going down
// presses at the button's centre through the UI event system, going up releases, just
// as a finger would (so a covered or hidden button gets nothing). A key already held when
// the button appears is ignored until it is let go: holding Space to drive must not
// press whatever button pops up next.
class ButtonKeys : public Behaviour {
public:
    std::vector<std::string> keys;  // key names: "Space", "Q", "GamepadA", ...

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    std::vector<int> codes_;
    int pointerId_ = 0;
    bool AnyHeld() const;
    bool down_ = false;
    bool armed_ = false;
};
