#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameControl;
class Text;
class UIManager;

// The countdown over the in-race controls: 3, 2, 1, then the race starts, or the
// power-up guide opens first when a power-up reaches its introduction level.
class PanelReady : public Behaviour {
public:
    Ref<UIManager> uIManager;  // "Canvas" when the panel file cannot name it
    Ref<Text> textTime;
    int time = 0;
    Ref<GameControl> gameControl;

    void CountDown();

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void ShowTime();
};
