#include "ui/menu/PanelLottery.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UiMethodRegistry.h"
#include "thirdsdk/ThirdSdkEventController.h"
#include "ui/menu/PanelGarage.h"
#include "ui/menu/ShowroomCar.h"

REGISTER_COMPONENT(PanelLottery, "PanelLottery") { r.Field("car", &PanelLottery::car).Field("btn", &PanelLottery::btn); }
REGISTER_UI_METHOD(PanelLottery, Hide)

void PanelLottery::Awake() {
    // Its showroom is a scene root of its own, found by name (see PanelGarage::Awake).
    if (!car) car = GameObject::Find(kCarParentName);
}

void PanelLottery::Show(int carId) {
    // Show comes before the pop-up was ever active, so before Awake.
    if (!car) car = GameObject::Find(kCarParentName);
    // A second draw while the pop-up is open replaces the model instead of adding one.
    if (car) ShowroomCar::Replace(car->transform(), carId, PanelGarage::kShowroomLayer);
    gameObject()->SetActive(true);
    ThirdSdkEventController::Instance().Event28(carId);
}

void PanelLottery::OnEnable() {
    if (btn) btn->SetActive(false);
    Invoke(&PanelLottery::ShowBtn, kCloseDelay);
}

void PanelLottery::ShowBtn() {
    if (btn) btn->SetActive(true);
}

void PanelLottery::Hide() {
    if (car) ShowroomCar::Clear(car->transform());
    gameObject()->SetActive(false);
}
