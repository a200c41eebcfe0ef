/*
 * Draws one garage tile as owned or locked and turns a switched-on toggle into the player's chosen
 * car. PanelGarage fills carData and panelGarage after creating the tile; Start then joins the
 * panel's toggle group and runs both refreshes once. After that the tile follows two events: one
 * redraws it when a car is unlocked, the other switches its toggle on when its car is the selected
 * one. Either way a choice ends in OnToggleIsOn, which saves it and has the panel show the car.
 */
#include "ui/menu/ImgCaritem.h"

#include <string>

#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "ui/menu/CarPicture.h"
#include "ui/menu/PanelGarage.h"
#include "ui/race/UIManager.h"

REGISTER_COMPONENT(ImgCaritem, "ImgCaritem") {
    r.Field("imgCarCucoloris", &ImgCaritem::imgCarCucoloris)
        .Field("toggle", &ImgCaritem::toggle)
        .Field("imgTiaoJian", &ImgCaritem::imgTiaoJian)
        .Field("txtLV", &ImgCaritem::txtLV)
        .Field("imgLiBao", &ImgCaritem::imgLiBao)
        .Field("panelGarage", &ImgCaritem::panelGarage)
        .Field("uIManager", &ImgCaritem::uIManager);
}

namespace {

bool Owned(int id) { return PlayerPrefs::HasKey(StaticConfig::Key(StaticConfig::Instance().unlockCar, id)); }

}  // namespace

void ImgCaritem::Start() {
    EventCenter::AddListener(EventTypeGame::UpdateUnlockCar, this, &ImgCaritem::UpdateUnlockCar);
    EventCenter::AddListener(EventTypeGame::UpdateGarageSelectedCar, this, &ImgCaritem::UpdateGarageSelectedCar);
    subscribed_ = true;
    if (GameObject* canvas = GameObject::Find("Canvas")) uIManager = canvas->GetComponent<UIManager>();
    if (Toggle* t = toggle.get()) {
        // The listener goes on before UpdateGarageSelectedCar runs at the end of Start, so
        // switching on the selected car's tile there reaches OnToggleIsOn and fills the panel with
        // that car.
        t->onValueChanged.AddListener(this, &ImgCaritem::OnToggleIsOn);
        if (panelGarage)
            if (ToggleGroup* group = panelGarage->GetComponent<ToggleGroup>()) t->SetGroup(group);
    }
    UpdateUnlockCar(std::nullopt);
    UpdateGarageSelectedCar(std::nullopt);
}

void ImgCaritem::OnDestroy() {
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::UpdateUnlockCar, this, &ImgCaritem::UpdateUnlockCar);
    EventCenter::RemoveListener(EventTypeGame::UpdateGarageSelectedCar, this, &ImgCaritem::UpdateGarageSelectedCar);
    subscribed_ = false;
}

void ImgCaritem::UpdateUnlockCar(EventPayload) {
    const int id = carData.id;
    Image* shadow = imgCarCucoloris.get();
    if (shadow) shadow->sprite = CarPicture::LoadShadow(id);
    Image* picture = toggle ? toggle->GetComponent<Image>() : nullptr;
    if (Owned(id)) {
        if (shadow) shadow->gameObject()->SetActive(false);
        if (picture) picture->sprite = CarPicture::Load(id);
        return;
    }
    // Car 0 is the starter car: without an owned key it is unlocked on the spot and drawn as
    // owned, so there is a car to choose from the beginning.
    if (id == 0) {
        DataManager::Instance().UnlockNewCar(0);
        if (shadow) shadow->gameObject()->SetActive(false);
        if (picture) picture->sprite = CarPicture::Load(id);
    } else if (shadow) {
        shadow->gameObject()->SetActive(true);
    }
    auto show = [](GameObject* go, bool on) {
        if (go) go->SetActive(on);
    };
    // Types 1 and 4 carry no badge, type 2 shows the gift, and type 3 shows the level text, so an
    // achievement of 12 reads "LV12". Other types leave the badge as it was.
    switch (carData.type) {
        case 1:
        case 4: show(imgTiaoJian.get(), false); break;
        case 2:
            show(imgTiaoJian.get(), true);
            show(imgLiBao.get(), true);
            if (txtLV) txtLV->gameObject()->SetActive(false);
            break;
        case 3:
            show(imgTiaoJian.get(), true);
            show(imgLiBao.get(), false);
            if (Text* t = txtLV.get()) {
                t->gameObject()->SetActive(true);
                t->text = "LV" + std::to_string(carData.achievement);
            }
            break;
        default: break;
    }
}

void ImgCaritem::UpdateGarageSelectedCar(EventPayload) {
    // The broadcast reaches every tile and only the one with the selected id acts, so
    // DataManager's selectedCarID has to be set before the event is sent.
    if (carData.id == DataManager::Instance().selectedCarID)
        if (Toggle* t = toggle.get()) t->SetIsOn(true);
}

void ImgCaritem::OnToggleIsOn(bool isOn) {
    // A tile going off needs no work: the tile that goes on stores the new choice.
    if (!isOn) return;
    DataManager& dm = DataManager::Instance();
    // The shadow keeps fingers off a locked tile; a keyboard, a pad or a bot can still
    // reach its toggle. The choice stays with the car shown.
    if (!Owned(carData.id)) {
        Debug::Log("Car " + std::to_string(carData.id) + " is locked; car " + std::to_string(dm.selectedCarID) + " stays chosen");
        // The chosen car's tile goes back on first: its group then turns this one off quietly.
        bool restored = false;
        // The group holds toggles, not tiles, so each toggle's tile is looked up through its
        // parents and compared by car id.
        if (ToggleGroup* group = toggle->group())
            for (const Ref<Toggle>& other : group->toggles())
                if (Toggle* o = other.get())
                    if (ImgCaritem* tile = o->gameObject()->GetComponentInParent<ImgCaritem>(); tile && tile != this &&
                                                                                               tile->carData.id == dm.selectedCarID) {
                        o->SetIsOnWithoutNotify(true);
                        restored = true;
                    }
        if (!restored || toggle->isOn()) toggle->SetIsOnWithoutNotify(false);
        return;
    }
    // ShowCarMessage reads the id back from DataManager, so it is set before that call.
    dm.selectedCarID = carData.id;
    PlayerPrefs::SetInt(StaticConfig::Instance().selectedCar, carData.id);
    if (panelGarage) panelGarage->ShowCarMessage();
}
