#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The pop-up that presents a car just drawn in the lottery, turning in 3D over the garage.
// Its close button appears 4 seconds after it opens.
class PanelLottery : public Behaviour {
public:
    Ref<GameObject> car;  // holder of the shown model
    Ref<GameObject> btn;  // the close button

    static constexpr float kCloseDelay = 4.0f;  // seconds
    static constexpr const char* kCarParentName = "LotteryCarParent";

    void Show(int carId);
    void ShowBtn();
    void Hide();

    void Awake() override;
    void OnEnable() override;
};
