/*
 * Fills the screen shown before a race, all of it in OnEnable. A bonus level takes the short path
 * and returns before any racer, play count or event is touched. Otherwise GameControl loads the
 * opponents first, and ShowRacer then copies names and car pictures from its playerMessages into
 * the slots.
 */
#include "ui/race/PanelLoading.h"

#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "race/GameControl.h"
#include "thirdsdk/ThirdSdkAdsController.h"
#include "thirdsdk/ThirdSdkEventController.h"

// The racer slots are separate numbered fields, so OnEnable pairs each slot index with its text
// and image by hand.
REGISTER_COMPONENT(PanelLoading, "PanelLoading") {
    r.Field("piPei", &PanelLoading::piPei)
        .Field("jiangLI", &PanelLoading::jiangLI)
        .Field("txtJinJi", &PanelLoading::txtJinJi)
        .Field("txtTaoTai", &PanelLoading::txtTaoTai)
        .Field("imgCarAi2", &PanelLoading::imgCarAi2)
        .Field("txtName0", &PanelLoading::txtName0)
        .Field("txtName1", &PanelLoading::txtName1)
        .Field("txtName2", &PanelLoading::txtName2)
        .Field("imgCar0", &PanelLoading::imgCar0)
        .Field("imgCar1", &PanelLoading::imgCar1)
        .Field("imgCar2", &PanelLoading::imgCar2)
        .Field("gameControl", &PanelLoading::gameControl)
        .Field("leve", &PanelLoading::leve);
}

namespace {
void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}
}  // namespace

void PanelLoading::OnEnable() {
    DataManager& dm = DataManager::Instance();
    if (dm.jiangLiGuan) {
        SetActive(piPei, false);
        SetActive(jiangLI, true);
        // The rest is for ordinary races only: leve and gameControl keep their old values on this
        // path.
        return;
    }
    SetActive(piPei, true);
    SetActive(jiangLI, false);
    leve = dm.leve;
    GameObject* control = GameObject::Find("Control");
    // Looked up again on every enable, replacing whatever the field held; without "Control" it
    // becomes null and each slot falls back to its blank form.
    gameControl = control ? control->GetComponent<GameControl>() : nullptr;
    // Must come before the ShowRacer calls, which read the racers from this same GameControl.
    if (GameControl* gc = gameControl.get()) gc->LoadAi();
    ShowRacer(0, txtName0.get(), imgCar0.get());
    ShowRacer(1, txtName1.get(), imgCar1.get());
    // An odd index is a final with two racers, so slot 2 is hidden and skipped; asking for it
    // could log an error for a racer that is not expected.
    const bool final = leve % 2 != 0;
    SetActive(txtTaoTai, final);
    SetActive(txtJinJi, !final);
    SetActive(imgCarAi2, !final);
    if (!final) ShowRacer(2, txtName2.get(), imgCar2.get());
    ThirdSdk::ThirdSdkAdsController::Instance().AddPlayCount();
    ThirdSdkEventController::Instance().Event21(leve);
}

// A racer the race could not build keeps a blank slot and one log line.
void PanelLoading::ShowRacer(int slot, Text* name, Image* car) {
    GameControl* gc = gameControl.get();
    // A plain pointer into GameControl's entry, used only within this call and not kept.
    const PlayerMessage* racer = gc ? gc->playerMessages[static_cast<size_t>(slot)].get() : nullptr;
    if (!racer) {
        Debug::LogError("PanelLoading: no racer in slot " + std::to_string(slot) + "; its place stays blank");
        if (name) name->text = "?";
        if (car) car->sprite = Resources::Load<Sprite>("UI/Icons/car");
        return;
    }
    if (name) name->text = racer->name;
    // The picture follows the racer's model id: carFBXID 7 loads "Car2D/car_7".
    if (car) car->sprite = Resources::Load<Sprite>("Car2D/car_" + std::to_string(racer->carMessage.carFBXID));
}
