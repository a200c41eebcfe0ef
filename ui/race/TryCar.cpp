/*
 * Runs the trial offer from drawing a car to leaving the scene. Start stores the drawn id in
 * DataManager and places the model, then ShowBtnTry and ShowBtnNo reveal the two buttons one after
 * the other. Each way out sets panelState to 1 and loads scene 0, and leaving_ lets only one of
 * them take effect.
 */
#include "ui/race/TryCar.h"

#include <string>

#include "data/DataManager.h"
#include "platform/anim/AnimationEventHandlers.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiMethodRegistry.h"
#include "thirdsdk/ThirdSdkEventController.h"
#include "thirdsdk/ThirdSdkRemoteConfig.h"
#include "ui/race/AdOffer.h"
#include "ui/race/TrialCars.h"

REGISTER_COMPONENT(TryCar, "TryCar") {
    r.Field("carParent", &TryCar::carParent)
        .Field("btnTry", &TryCar::btnTry)
        .Field("btnNo", &TryCar::btnNo)
        .Field("tiShi", &TryCar::tiShi);
}
REGISTER_UI_METHOD(TryCar, OnClickBtnNo)
REGISTER_UI_METHOD(TryCar, OnClickBtnTry)
REGISTER_ANIMATION_EVENT(TryCar, ShowBtnTry);

namespace {
void SetActive(const Ref<GameObject>& ref, bool active) {
    if (GameObject* go = ref.get()) go->SetActive(active);
}
}  // namespace

void TryCar::Start() {
    DataManager& dm = DataManager::Instance();
    SetActive(btnTry, false);
    SetActive(btnNo, false);
    SetActive(tiShi, false);
    const int id = TrialCars::Draw();
    if (id < 0) {
        Debug::Log("TryCar: every trial car is owned; on to the race");
        // Blocks ShowBtnTry should an animation event still arrive while the scene is being left.
        leaving_ = true;
        dm.panelState = 1;
        SceneManager::LoadScene(0);
        return;
    }
    dm.tryCarID = id;
    // Scheduled before the model is loaded, so the buttons still appear when the early returns
    // below are taken.
    Invoke(&TryCar::ShowBtnTry, kShowTryFallback);

    const std::string path = "Car/Car" + std::to_string(id);
    const Prefab* model = Resources::Load<Prefab>(path);
    if (!model || !carParent) {
        Debug::LogError("TryCar: cannot show car " + std::to_string(id) + (model ? " (no carParent)" : " (no template \"" + path + "\")"));
        return;
    }
    GameObject* car = Object::Instantiate(model, carParent->transform());
    if (!car) return;
    car->transform()->SetLocalPosition(Vector3::zero());
    car->transform()->SetLocalScale(Vector3::one());
    car->transform()->SetLocalRotation(Quaternion::identity());
}

void TryCar::ShowBtnTry() {
    // The animation event and the timer both lead here; the first one wins and the other does
    // nothing.
    if (tryShown_ || leaving_) return;
    tryShown_ = true;
    CancelInvoke(&TryCar::ShowBtnTry);
    SetActive(btnTry, true);
    // The delay counts from the offer, not from the scene start: with a wait of 2, an offer shown
    // at 3 s brings the decline button at 5 s.
    Invoke(&TryCar::ShowBtnNo, static_cast<float>(ThirdSdk::ThirdSdkRemoteConfig::Instance().GetRevWait()));
}

void TryCar::ShowBtnNo() { SetActive(btnNo, true); }

bool TryCar::BeginLeaving() {
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

void TryCar::OnClickBtnNo() {
    if (!BeginLeaving()) return;
    DataManager::Instance().panelState = 1;
    SceneManager::LoadScene(0);
    ThirdSdkEventController::Instance().Event12();
    Debug::Log("TryCar: declined car " + std::to_string(DataManager::Instance().tryCarID));
}

void TryCar::OnClickBtnTry() {
    // Only tests leaving_ without claiming it, because the video may yet fail and the player must
    // still be able to decline or retry.
    if (leaving_) return;
    if (!AdOffer::RewardedVideo(this, &TryCar::CallOnClickBtnTry)) {
        SetActive(tiShi, true);
        // Restarts the hide timer: taps at 0 s and 1.5 s keep the hint up until 3.5 s, not 2 s.
        CancelInvoke(&TryCar::HideTiShi);
        Invoke(&TryCar::HideTiShi, kTiShiSeconds);
    }
    ThirdSdkEventController::Instance().Event11();
    ThirdSdkEventController::Instance().Event30();
}

void TryCar::CallOnClickBtnTry(AdvertisingReturn result) {
    // The result is tested first, so an unsuccessful video does not claim leaving_ and both
    // buttons keep working.
    if (result != AdvertisingReturn::SUCCEED || !BeginLeaving()) return;
    DataManager& dm = DataManager::Instance();
    ThirdSdkEventController::Instance().Event36();
    dm.panelState = 1;
    SceneManager::LoadScene(0);
    dm.failedTryCar = true;
    Debug::Log("TryCar: trial car " + std::to_string(dm.tryCarID) + " for the next big level");
}

void TryCar::HideTiShi() { SetActive(tiShi, false); }
