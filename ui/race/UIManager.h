#pragma once
#include "core/EventHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class PanelLottery;
class PanelPropGuide;
class PanelTiShi;

// The user-interface root of a race scene, on "Canvas": opens the first panel, swaps the
// in-race controls for the result panels when the race announces its outcome, shows tips
// for the other panels and leads back to the main menu.
class UIManager : public Behaviour {
public:
    Ref<GameObject> panelFailed;
    Ref<GameObject> panelSucceed;
    Ref<GameObject> panelReady;
    Ref<GameObject> panelMain;
    Ref<GameObject> panelLoading;
    Ref<GameObject> panelGame;
    Ref<GameObject> panelSetting;
    Ref<GameObject> panelGarage;
    Ref<GameObject> panelUnlockCar;
    Ref<GameObject> panelAwardEnd;
    Ref<GameObject> panelAppraise;
    Ref<PanelPropGuide> panelPropGuide;  // may be absent: the countdown then always starts the race
    Ref<PanelTiShi> panelTiShi;
    Ref<PanelLottery> panelLottery;
    int awardEndNumber = 0;  // ShowPanelAwardEnd announcements received in this scene

    void ShowPanelFailed(EventPayload data);
    void ShowPanelSucceed(EventPayload data);
    void ShowPanelAwardEnd(EventPayload data);
    void ShowPanelTiShi(int index);
    void OnClickHome();

    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};
