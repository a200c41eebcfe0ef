#pragma once
#include <string>
#include <vector>

#include "core/EventHandler.h"
#include "data/CarData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "thirdsdk/AdvertisingReturn.h"

class Button;
class Image;
class Prefab;
class Slider;
class Text;
class UIManager;

// The garage: three pages of car tiles, the chosen car turning in 3D, its upgrades (gold,
// or a video when gold is short), its four colours with their locks, gold for a video and
// the car lottery.
class PanelGarage : public Behaviour {
public:
    Ref<GameObject> carParent;       // holder of the 3D model
    Prefab* imgCaritem = nullptr;    // tile template, one per shown car
    Ref<GameObject> upAD, upPrice, upFullLevel;  // upgrade faces: video / gold with price / full
    Ref<GameObject> contentPage1, contentPage2, contentPage3;  // tile containers, two levels below their page views
    Ref<Button> btnLeft, btnRight, btnClose, btnLottery, btnUp, btnAdColor, btnAdGold;
    Ref<Slider> sliSpeed, sliSpeedNext, sliAddSpeed, sliAddSpeedNext;
    Ref<Text> txtGold, txtLotteryPrice, txtUpPrice;
    std::vector<Ref<Image>> togImageColor;  // colour swatches 0..3; child 1 of each is its lock mark
    Ref<GameObject> imgGoldAnim;
    Ref<GameObject> imgGuide;  // kept in the scene; nothing uses it
    Ref<GameObject> imgGuideUp, imgGuideLottery;

    std::vector<CarData> carData;
    std::vector<CarData> carPage1, carPage2, carPage3;
    int selectedCarID = 0;
    int page = 1;
    Vector3 showPagePos, noShowPagePos;  // places of a shown and a hidden page view in their parent
    float lotteryPrice = 0;
    Ref<UIManager> uIManager;
    Ref<GameObject> car;  // the model shown now

    static constexpr int kShowroomLayer = 8;
    static constexpr const char* kCarParentName = "GarageCarParent";

    void OnClickBtnLeft();
    void OnClickBtnRight();
    void OnClickClose();
    void OnClickBtnLotteryCar();
    void OnClickBtnUp();
    void OnClickBtnAdColor();
    void OnClickBtnAdGold();
    void CallOnClickBtnUp(AdvertisingReturn result);
    void CallOnClickBtnAdColor(AdvertisingReturn result);
    void CallOnClickBtnAdGold(AdvertisingReturn result);
    void AddGoldAnimEnd();
    void HideImgGoldAnim();

    void UpdateGoldText(EventPayload data);
    void UpdateUpSli(EventPayload data);
    void UpdateColor(EventPayload data);

    void ShowCarMessage();
    void ShowPage();
    void InsImgCaritem();
    static void Sort(std::vector<CarData>& cars);
    void UpdateUpPrice();
    void UpdateUpBtnState();
    void UpdateUnlockColorNumber();
    void UpdateLotteryPrice();

    // The swatch toggle of colour `index`, or null.
    class Toggle* ColorToggle(int index) const;
    // Page 1 to 3 of a car type; 0 for types that get no tile.
    static int PageOf(int type);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UpgradeTail();
    void RestartUpgradeEffect(bool on);
    GameObject* PageView(int number) const;
    bool subscribed_ = false;
    bool started_ = false;
};
