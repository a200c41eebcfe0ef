/*
 * Fills the defeat screen once in Start, from DataManager and GameControl's finishing order, then
 * turns the chosen way out into a load of scene 0. The parity of dm.leve picks the paid offer: odd
 * gives the revival button, even the trial car. Restart and home claim the exit through
 * BeginLeaving before their interstitial, while the two video offers claim it in their callbacks,
 * after success. The choice is handed on in DataManager, through panelState, jueSai, tryCarID and
 * failedTryCar.
 */
#include "ui/race/PanelFailed.h"

#include <string>

#include "audio/MusicControl.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMethodRegistry.h"
#include "race/GameControl.h"
#include "thirdsdk/ThirdSdkEventController.h"
#include "thirdsdk/ThirdSdkRemoteConfig.h"
#include "ui/race/AdOffer.h"
#include "ui/race/GoldText.h"
#include "ui/race/TrialCars.h"
#include "ui/race/UIManager.h"

// gameControl and uIManager are not bound here; Start finds them through the objects "Control" and
// "Canvas", so those object names must stay.
REGISTER_COMPONENT(PanelFailed, "PanelFailed") {
    r.Field("text", &PanelFailed::text)
        .Field("textLevel1", &PanelFailed::textLevel1)
        .Field("textLevel2", &PanelFailed::textLevel2)
        .Field("txtGold", &PanelFailed::txtGold)
        .Field("imgLevel1", &PanelFailed::imgLevel1)
        .Field("imgLevel2", &PanelFailed::imgLevel2)
        .Field("btnResurgence", &PanelFailed::btnResurgence)
        .Field("btnTry", &PanelFailed::btnTry)
        .Field("btnAgain", &PanelFailed::btnAgain);
}
REGISTER_UI_METHOD(PanelFailed, OnClickBtnRestart)
REGISTER_UI_METHOD(PanelFailed, OnClickHome)
REGISTER_UI_METHOD(PanelFailed, OnClickBtnTry)
REGISTER_UI_METHOD(PanelFailed, OnClickBtnResurgence)

namespace {
void SetActive(const Ref<GameObject>& ref, bool active) {
    if (GameObject* go = ref.get()) go->SetActive(active);
}
void SetText(const Ref<Text>& ref, const std::string& value) {
    if (Text* t = ref.get()) t->text = value;
}
}  // namespace

void PanelFailed::Start() {
    DataManager& dm = DataManager::Instance();
    // Hidden until Show runs, GetRevWait() seconds later by the remote config.
    SetActive(btnAgain, false);
    Invoke(&PanelFailed::Show, static_cast<float>(ThirdSdk::ThirdSdkRemoteConfig::Instance().GetRevWait()));
    SetActive(imgLevel1, false);
    SetActive(imgLevel2, false);
    if (GameObject* control = GameObject::Find("Control")) gameControl = control->GetComponent<GameControl>();
    if (GameObject* canvas = GameObject::Find("Canvas")) uIManager = canvas->GetComponent<UIManager>();

    for (size_t i = 0; i < text.size() && i < 3; ++i) {
        Text* row = text[i].get();
        if (!row) continue;
        // rankingMassage is keyed from place 1 and the rows from 0, so row 0 takes entry 1. With
        // no GameControl or no racer for the place, the row's text is hidden and its parent's
        // children stay as they were.
        const std::shared_ptr<PlayerMessage> racer = gameControl ? gameControl->rankingMassage[i + 1] : nullptr;
        if (!racer) {
            row->gameObject()->SetActive(false);
            continue;
        }
        row->gameObject()->SetActive(true);
        row->text = racer->name;
        if (Transform* parent = row->transform()->parent()) {
            for (int child : {0, 2})
                if (child < parent->childCount()) parent->GetChild(child)->gameObject()->SetActive(racer->type == 3);
        }
    }

    // Two races make one big level, so race 5 shows 3 here and 4 on the next label; race 4 shows
    // the same pair.
    SetText(textLevel1, std::to_string(dm.leve / 2 + 1));
    SetText(textLevel2, std::to_string(dm.leve / 2 + 2));
    if (dm.leve % 2 == 1) {
        SetActive(imgLevel1, true);
        SetActive(btnResurgence, true);
        SetActive(btnTry, false);
    } else {
        SetActive(btnResurgence, false);
        // A negative draw means there is no car to offer; the button stays hidden and dm.tryCarID
        // keeps its old value.
        const int car = TrialCars::Draw();
        if (car < 0) {
            SetActive(btnTry, false);
        } else {
            SetActive(btnTry, true);
            // Stored when the offer is shown, so the picture and the car handed to the next scene
            // are the same one. Only failedTryCar, set after a finished video, marks the offer as
            // taken.
            dm.tryCarID = car;
            if (btnTry) {
                Transform* picture = btnTry->transform()->Find("img_Car");
                Image* img = picture ? picture->gameObject()->GetComponent<Image>() : nullptr;
                if (img) img->sprite = Resources::Load<Sprite>("Car2D/car_" + std::to_string(dm.tryCarID));
            }
        }
    }
    SetText(txtGold, GoldText::Format(dm.GetGold()));
    Debug::Log("PanelFailed: race " + std::to_string(dm.leve) + " lost, " + GoldText::Format(dm.GetGold()) + " gold");
    ThirdSdkEventController::Instance().Event23(dm.leve);
}

void PanelFailed::Show() { SetActive(btnAgain, true); }

// The first caller gets true and every later one false. Nothing here clears the flag, since each
// exit ends in a scene load.
bool PanelFailed::BeginLeaving() {
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

void PanelFailed::OnClickBtnRestart() {
    MusicControl::PlayUiClick();
    // Claimed before the interstitial starts, so a second tap during it cannot queue another exit.
    if (!BeginLeaving()) return;
    AdOffer::InterstitialThen(this, &PanelFailed::CallOnClickBtnRestart);
}

void PanelFailed::CallOnClickBtnRestart() {
    DataManager::Instance().panelState = 1;
    SceneManager::LoadScene(0);
}

void PanelFailed::OnClickHome() {
    MusicControl::PlayUiClick();
    if (!BeginLeaving()) return;
    AdOffer::InterstitialThen(this, &PanelFailed::CallOnClickHome);
}

void PanelFailed::CallOnClickHome() {
    DataManager::Instance().panelState = 0;
    SceneManager::LoadScene(0);
}

void PanelFailed::OnClickBtnResurgence() {
    MusicControl::PlayUiClick();
    // Only tested, not set: a video that is cancelled or unavailable must leave the other buttons
    // working. When RewardedVideo returns false, the tip panel opens instead.
    if (leaving_) return;
    if (!AdOffer::RewardedVideo(this, &PanelFailed::CallOnClickBtnResurgence) && uIManager) uIManager->ShowPanelTiShi(0);
}

void PanelFailed::CallOnClickBtnResurgence(AdvertisingReturn result) {
    // The result is tested first, so a failed video never reaches BeginLeaving and does not lock
    // the panel.
    if (result != AdvertisingReturn::SUCCEED || !BeginLeaving()) return;
    DataManager& dm = DataManager::Instance();
    // This flag separates the revival from a plain restart, which sets only panelState.
    dm.jueSai = true;
    dm.panelState = 1;
    Debug::Log("PanelFailed: revived, the final of big level " + std::to_string(dm.leve / 2 + 1) + " again");
    SceneManager::LoadScene(0);
}

void PanelFailed::OnClickBtnTry() {
    MusicControl::PlayUiClick();
    if (leaving_) return;
    if (!AdOffer::RewardedVideo(this, &PanelFailed::CallOnClickBtnTry) && uIManager) uIManager->ShowPanelTiShi(0);
    ThirdSdkEventController::Instance().Event10();
    ThirdSdkEventController::Instance().Event43();
}

void PanelFailed::CallOnClickBtnTry(AdvertisingReturn result) {
    if (result != AdvertisingReturn::SUCCEED || !BeginLeaving()) return;
    DataManager& dm = DataManager::Instance();
    ThirdSdkEventController::Instance().Event44();
    dm.panelState = 1;
    SceneManager::LoadScene(0);
    dm.failedTryCar = true;
    Debug::Log("PanelFailed: trial car " + std::to_string(dm.tryCarID) + " for the qualifier again");
}
