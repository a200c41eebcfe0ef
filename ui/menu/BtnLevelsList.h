#pragma once
#include "platform/core/Behaviour.h"

// The home screen's level-list button: opens the level list over the home screen. The
// home screen's template cannot name the list, so the button finds it on "Canvas".
class BtnLevelsList : public Behaviour {
public:
    void OnClickOpen();
};
