#pragma once
#include "core/EventHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class Button;
class Image;
class Text;

// The garage shortcut of the race screens: it offers the first owned car that was never
// upgraded and whose first upgrade the gold now pays, otherwise the progress towards the
// next lottery car. A tap reloads the scene into the garage.
class GarageBtn : public Behaviour {
public:
    Ref<Button> btnGarage;     // with a ButtonPulse, enabled while the offer is ready
    Ref<GameObject> buyCar;    // face: the next lottery car
    Ref<GameObject> upCar;     // face: a car upgrade
    Ref<Image> jinDuTiao, jinDuCe;  // fills: gold against the lottery price
    Ref<Image> imgUpCar;       // the car offered for an upgrade
    Ref<Text> txtGold;         // "gold/price"
    float buyCarGold = 0;
    float myGold = 0;
    bool isUpCar = false;
    int upCarID = -1;

    void UpdateBtn(EventPayload data);
    void OnClickBunGaragr();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetPulse(bool on);
    bool subscribed_ = false;
};
