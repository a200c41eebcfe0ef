#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

// Lets keys and gamepad buttons press the on-screen button they sit on: a key going down
// presses at the button's centre through the UI event system, going up releases, just
// as a finger would (so a covered or hidden button gets nothing).
class ButtonKeys : public Behaviour {
public:
    std::vector<std::string> keys;  // key names: "Space", "Q", "GamepadA", ...

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    std::vector<int> codes_;
    int pointerId_ = 0;
    bool down_ = false;
};
