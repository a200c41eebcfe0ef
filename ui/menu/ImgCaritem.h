#pragma once
#include "core/EventHandler.h"
#include "data/CarData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class Image;
class PanelGarage;
class Text;
class Toggle;
class UIManager;

// One car tile of the garage: the car's picture, or its shadow while it is locked, with
// the badge that says how it is won. Switching its toggle on chooses the car.
class ImgCaritem : public Behaviour {
public:
    Ref<Image> imgCarCucoloris;  // the shadow, shown while the car is locked
    Ref<Toggle> toggle;          // its own image shows the car's picture
    Ref<GameObject> imgTiaoJian; // condition badge
    Ref<Text> txtLV;             // "LV" and the big level that gives the car
    Ref<GameObject> imgLiBao;    // gift badge (bonus-level cars)
    CarData carData;
    Ref<PanelGarage> panelGarage;
    Ref<UIManager> uIManager;

    void UpdateUnlockCar(EventPayload data);
    void UpdateGarageSelectedCar(EventPayload data);
    void OnToggleIsOn(bool isOn);

    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};
