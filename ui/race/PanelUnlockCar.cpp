/*
 * Loads the picture for the car id it is given, shows itself and passes the same id to the
 * third-party SDK controller; it then stays up until the close handler hides it.
 */
#include "ui/race/PanelUnlockCar.h"

#include <string>

#include "audio/MusicControl.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiMethodRegistry.h"
#include "thirdsdk/ThirdSdkEventController.h"

REGISTER_COMPONENT(PanelUnlockCar, "PanelUnlockCar") { r.Field("imgCar", &PanelUnlockCar::imgCar); }
REGISTER_UI_METHOD(PanelUnlockCar, OnClickClose)

void PanelUnlockCar::ShowPanelUnlockCar(int carid) {
    // Id 3 loads "Car2D/car_3"; without an image the panel still opens.
    if (Image* img = imgCar.get()) img->sprite = Resources::Load<Sprite>("Car2D/car_" + std::to_string(carid));
    gameObject()->SetActive(true);
    ThirdSdkEventController::Instance().Event28(carid);
}

void PanelUnlockCar::OnClickClose() {
    MusicControl::PlayUiClick();
    gameObject()->SetActive(false);
}
