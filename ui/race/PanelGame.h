#pragma once
#include <vector>

#include "core/EventHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class GameControl;
class Text;

// The in-race controls: the drive button (held = drive), the charge and shield buttons,
// the gold counter, the level strip, the racers' progress bars and the power-up hint.
// It never moves a car: it writes the flags the player's car acts on.
class PanelGame : public Behaviour {
public:
    Ref<GameObject> jinDu3;  // progress bars of a qualifier's three racers
    Ref<GameObject> jinDu2;  // a final's two
    std::vector<Ref<GameObject>> imgLv;
    Ref<Text> txtGold;
    Ref<GameControl> gameControl;  // "Control" when the panel file cannot name it
    Ref<GameObject> btnChongFeng;
    Ref<GameObject> btnHuDun;
    Ref<GameObject> imgTiShi;
    int leve = 0;

    void OnBtnMouseDown();
    void OnBtnMouseUp();
    void OnClickBtnChongFeng();
    void OnClickBtnHuDun();
    void UpdateChongFengProp();
    void UpdateHuDunProp();
    void UpdateBtn(EventPayload data);
    void UpdateProp(EventPayload data);
    void ShowJiNengTiShi(EventPayload data);
    void HideJiNengTiSh();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Use(int propId);
    void ShowPropButtons();
    void FillLevelIcons();
    bool subscribed_ = false;
};
