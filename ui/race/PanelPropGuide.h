#pragma once
#include "core/EventHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class GameControl;
namespace Script::Localization {
class GetI18N;
}

// The power-up guide the countdown opens once per power-up: two free pieces, then the
// player must use one, and only that starts the race.
class PanelPropGuide : public Behaviour {
public:
    Ref<GameControl> gameControl;  // "Control" when the panel file cannot name it
    Ref<GameObject> imgChongFeng;
    Ref<GameObject> imgHuDun;
    Ref<GameObject> btnChongFeng;
    Ref<GameObject> btnHuDun;
    Ref<Script::Localization::GetI18N> txtHuDun;
    Ref<Script::Localization::GetI18N> txtChongFeng;
    int guideID = 0;  // 0 the shield guide, 1 the charge guide

    void OnClickLingQu();
    void OnClickBtnChongFeng();
    void OnClickBtnHuDun();
    void UpdateProp(EventPayload data);
    void UpdateChongFengProp();
    void UpdateHuDunProp();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Use(int propId);
    bool subscribed_ = false;
};
