#pragma once
#include <string>
#include <vector>

#include "core/EventHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "thirdsdk/AdvertisingReturn.h"

class Button;
class Image;
class InputField;
class Slider;
class Text;
class UIManager;

// The home screen: gold, the chosen car, its bars now and after the next upgrade, the
// strip of five big levels, the player's name and the ways into a race, the garage, the
// settings, an upgrade and a trial car. Every way into a race reloads the scene with
// panelState 1.
class PanelMain : public Behaviour {
public:
    Ref<UIManager> uIManager;
    Ref<Button> btnStart, btnSet, btnGarage, btnUp, btnTry;
    Ref<Text> txtGold;
    Ref<Text> txtUpPrice;    // "-" and the price
    Ref<Text> txtFullLevel;  // shown for a fully upgraded car
    Ref<Text> txtUpgrade;
    Ref<Slider> sliSpeed, sliSpeedNext, sliAddSpeed, sliAddSpeedNext;
    Ref<GameObject> imgAD;   // while active the upgrade is paid with a video (gold is short)
    Ref<Image> imgCar;
    // Five indicators; children by index: 0 reached mark, 1 label, 2 bonus-level mark.
    std::vector<Ref<GameObject>> imgLv;
    Ref<Text> txtname;
    Ref<GameObject> imgGuang;  // glow for half a second after an upgrade
    Ref<::InputField> inputField;
    Ref<GameObject> imgGuide;  // kept in the scene; nothing uses it

    static constexpr size_t kNameBytes = 20;

    void OnClickBtnStart();
    void OnClickBtnSet();
    void OnClickBtnGarage();
    void OnClickBtnUp();
    void OnClickBtnTry();
    void CallOnClickBtnUp(AdvertisingReturn result);
    void CallOnClickBtnTry(AdvertisingReturn result);
    // Per typed character: the character, or U'\0' to refuse it (control characters, or a
    // name past 20 UTF-8 bytes).
    char32_t OnValidateInput(const std::string& text, int charIndex, char32_t addedChar);
    // The committed name: control characters dropped; a blank name keeps the old one.
    void InputField(const std::string& text);
    // A big level number as decimal text: makes it the current level (its qualifier).
    void InputFieldXuanGuan(const std::string& text);
    void HideGuang();
    void OnBtnJiaJINBi();

    void UpdateGoldText(EventPayload data);
    void UpdateCarSlider(EventPayload data);
    void UpadtePlayerCar(EventPayload data);
    void UpdateUpPrice();
    void UpdateUpBtnState();

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UpgradeTail();
    void FillLevelStrip();
    bool subscribed_ = false;
};
