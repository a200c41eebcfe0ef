#pragma once
#include "platform/core/Behaviour.h"

// One button of the level list: replays big level `intid` without touching the stored
// progress (the home screen puts the player's own level back when it shows again).
class BtnLevel : public Behaviour {
public:
    int intid = 1;  // the big level it starts, 1-based

    void OnClickLevel();
};
