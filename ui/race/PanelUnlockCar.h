#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Image;

// The announcement of a newly unlocked car, over the result panels. Called several times
// in a row it shows the last car; its own button closes it.
class PanelUnlockCar : public Behaviour {
public:
    Ref<Image> imgCar;

    void ShowPanelUnlockCar(int carid);
    void OnClickClose();
};
