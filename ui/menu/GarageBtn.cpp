/*
 * Decides which of two faces the garage shortcut shows, and whether it pulses and can be tapped.
 * UpdateBtn works this out from the saved keys, the car table and the gold. OnEnable runs it at
 * every showing, and the UpdateGoldText event runs it between Start and OnDestroy. It leaves
 * isUpCar and upCarID behind for OnDisable, which stores a key for the offered car so that later
 * passes skip it.
 */
#include "ui/menu/GarageBtn.h"

#include <string>

#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "thirdsdk/ThirdSdkEventController.h"
#include "ui/menu/ButtonPulse.h"
#include "ui/menu/CarPicture.h"
#include "ui/menu/PriceText.h"
#include "ui/race/GoldText.h"

REGISTER_COMPONENT(GarageBtn, "GarageBtn") {
    r.Field("btnGarage", &GarageBtn::btnGarage)
        .Field("buyCar", &GarageBtn::buyCar)
        .Field("upCar", &GarageBtn::upCar)
        .Field("jinDuTiao", &GarageBtn::jinDuTiao)
        .Field("jinDuCe", &GarageBtn::jinDuCe)
        .Field("imgUpCar", &GarageBtn::imgUpCar)
        .Field("txtGold", &GarageBtn::txtGold);
}

void GarageBtn::Start() {
    EventCenter::AddListener(EventTypeGame::UpdateGoldText, this, &GarageBtn::UpdateBtn);
    subscribed_ = true;
    if (btnGarage) btnGarage->onClick.AddListener(this, &GarageBtn::OnClickBunGaragr);
}

void GarageBtn::OnDestroy() {
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::UpdateGoldText, this, &GarageBtn::UpdateBtn);
    subscribed_ = false;
}

void GarageBtn::OnEnable() { UpdateBtn(std::nullopt); }

void GarageBtn::OnDisable() {
    // Each car is offered for its first upgrade once.
    if (isUpCar) PlayerPrefs::SetInt(StaticConfig::Key(StaticConfig::Instance().unlockCarShowTiShi, upCarID), 1);
}

void GarageBtn::SetPulse(bool on) {
    if (!btnGarage) return;
    if (ButtonPulse* pulse = btnGarage->GetComponent<ButtonPulse>()) pulse->SetEnabled(on);
}

void GarageBtn::UpdateBtn(EventPayload) {
    DataManager& dm = DataManager::Instance();
    const StaticConfig& keys = StaticConfig::Instance();
    // The pulse stays off until a branch below finds an offer, so a return without one leaves the
    // button still.
    SetPulse(false);
    const bool lotteryLeft = dm.lotteryCarNumberID >= 0 && dm.lotteryCarNumberID < static_cast<int>(dm.lotteryCarData.size());
    if (lotteryLeft) buyCarGold = static_cast<float>(dm.lotteryCarData[static_cast<size_t>(dm.lotteryCarNumberID)].price);
    myGold = dm.GetGold();

    for (int c = 0; c < static_cast<int>(dm.carData.size()); ++c) {
        // A car qualifies when it is owned, its speed level is still 0, it was not offered before
        // and its price is a number strictly below the gold. With cars 0 and 2 owned, car 0 at
        // level 1 and car 2 untouched, car 2 is the one offered if its price fits.
        if (!PlayerPrefs::HasKey(StaticConfig::Key(keys.unlockCar, c))) continue;
        if (PlayerPrefs::GetInt(StaticConfig::Key(keys.unlockCarSpeed, c), 0) != 0) continue;
        if (PlayerPrefs::HasKey(StaticConfig::Key(keys.unlockCarShowTiShi, c))) continue;
        std::optional<float> price = PriceText::Parse(dm.IDCarUpPrice(c));
        if (!price || !(myGold > *price)) continue;
        // One face at a time: the two would draw over each other.
        if (upCar) upCar->SetActive(true);
        if (buyCar) buyCar->SetActive(false);
        upCarID = c;
        if (Image* img = imgUpCar.get()) img->sprite = CarPicture::Load(c);
        isUpCar = true;
        if (btnGarage) btnGarage->interactable = true;
        SetPulse(true);
        return;
    }
    isUpCar = false;
    if (!lotteryLeft) return;
    if (buyCar) buyCar->SetActive(true);
    if (upCar) upCar->SetActive(false);
    if (Text* t = txtGold.get()) t->text = GoldText::Format(myGold) + "/" + GoldText::Format(buyCarGold);
    const bool ready = buyCarGold <= myGold;
    // Gold 300 against a price of 1200 fills 0.25. The test for a positive price keeps zero out of
    // the division.
    const float fill = ready ? 1.0f : (buyCarGold > 0 ? myGold / buyCarGold : 1.0f);
    if (Image* i = jinDuTiao.get()) i->fillAmount = fill;
    if (Image* i = jinDuCe.get()) i->fillAmount = fill;
    if (btnGarage) btnGarage->interactable = ready;
    if (ready) SetPulse(true);
}

void GarageBtn::OnClickBunGaragr() {
    ThirdSdkEventController::Instance().Event47();
    // Set before the load, so the state is already in place when scene 0 starts up.
    DataManager::Instance().panelState = 2;
    SceneManager::LoadScene(0);
}
