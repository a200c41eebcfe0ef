#pragma once
#include "platform/core/Behaviour.h"

// The short tip overlay; its children are the tips by index (0 no rewarded video is
// available, 1 not enough gold). It hides itself one second after it became visible.
class PanelTiShi : public Behaviour {
public:
    void Show(int index);
    void Hide();

    void OnEnable() override;
    void OnDisable() override;
};
