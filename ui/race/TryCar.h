#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "thirdsdk/AdvertisingReturn.h"

// The trial-car scene: one car the player does not own turns in front of the camera;
// a rewarded video lends it for the next big level, or the player declines. The offer
// button comes when the car's presentation ends (an animation event), or after a fixed
// time should the presentation have no such event; the decline button comes later still.
class TryCar : public Behaviour {
public:
    Ref<GameObject> carParent;  // the presented car model goes here
    Ref<GameObject> btnTry;     // accept: watch a video
    Ref<GameObject> btnNo;      // decline
    Ref<GameObject> tiShi;      // "no video available", hides by itself

    // Seconds after the start at which the offer shows if no animation event did it.
    static constexpr float kShowTryFallback = 3.0f;
    static constexpr float kTiShiSeconds = 2.0f;

    void ShowBtnTry();
    void ShowBtnNo();
    void OnClickBtnNo();
    void OnClickBtnTry();
    void CallOnClickBtnTry(AdvertisingReturn result);
    void HideTiShi();

    void Start() override;

private:
    bool BeginLeaving();
    bool tryShown_ = false;
    bool leaving_ = false;
};
