/*
 * Drives the home screen from DataManager. OnEnable restores the level after a picked race and
 * chooses a trial car; Start wires the buttons, subscribes to the events for gold, bars and car,
 * fills these once by hand and draws the level strip. An upgrade is paid with gold or a video,
 * depending on whether imgAD is active, and both ways end in UpgradeTail. A race begins by setting
 * panelState and reloading the scene. Name edits are checked per character, then cleaned and
 * stored when editing ends.
 */
#include "ui/menu/PanelMain.h"

#include <charconv>

#include "audio/MusicControl.h"
#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMethodRegistry.h"
#include "platform/ui/Utf8.h"
#include "thirdsdk/ThirdSdkEventController.h"
#include "ui/menu/CarPicture.h"
#include "ui/menu/CarUpgrade.h"
#include "ui/menu/NameText.h"
#include "ui/menu/UpgradeBars.h"
#include "ui/race/AdOffer.h"
#include "ui/race/GoldText.h"
#include "ui/race/LevelLabels.h"
#include "ui/race/UIManager.h"

REGISTER_COMPONENT(PanelMain, "PanelMain") {
    r.Field("uIManager", &PanelMain::uIManager)
        .Field("btnStart", &PanelMain::btnStart)
        .Field("btnSet", &PanelMain::btnSet)
        .Field("btnGarage", &PanelMain::btnGarage)
        .Field("btnUp", &PanelMain::btnUp)
        .Field("btnTry", &PanelMain::btnTry)
        .Field("txtGold", &PanelMain::txtGold)
        .Field("txtUpPrice", &PanelMain::txtUpPrice)
        .Field("txtFullLevel", &PanelMain::txtFullLevel)
        .Field("txtUpgrade", &PanelMain::txtUpgrade)
        .Field("sliSpeed", &PanelMain::sliSpeed)
        .Field("sliSpeedNext", &PanelMain::sliSpeedNext)
        .Field("sliAddSpeed", &PanelMain::sliAddSpeed)
        .Field("sliAddSpeedNext", &PanelMain::sliAddSpeedNext)
        .Field("imgAD", &PanelMain::imgAD)
        .Field("imgCar", &PanelMain::imgCar)
        .Field("imgLv", &PanelMain::imgLv)
        .Field("txtname", &PanelMain::txtname)
        .Field("imgGuang", &PanelMain::imgGuang)
        .Field("inputField", &PanelMain::inputField)
        .Field("imgGuide", &PanelMain::imgGuide);
}
REGISTER_UI_METHOD(PanelMain, InputField)

namespace {

void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// For Refs to components such as Button or Text. A Ref to a GameObject would match this template
// as well, so callers pass its get() to reach the overload above.
template <class C>
void SetActive(const Ref<C>& c, bool on) {
    if (C* p = c.get()) p->gameObject()->SetActive(on);
}

}  // namespace

void PanelMain::OnEnable() {
    DataManager& dm = DataManager::Instance();
    const StaticConfig& keys = StaticConfig::Instance();
    dm.sceneState = 0;
    // Back from a level picked in the list: the player's own level comes back first.
    if (dm.isSelectLevel) {
        // Sets and stores both leve and jiangLiLevel, the two values FillLevelStrip takes the
        // player's position from. The flag is cleared afterwards so that this happens once per
        // picked level.
        InputFieldXuanGuan(std::to_string(dm.selectLevelBeforeid));
        dm.isSelectLevel = false;
    }
    dm.isShiYong = false;

    // Only trial cars without an unlock key are offered. With none left the button is hidden,
    // which also keeps the random pick below from indexing an empty vector.
    std::vector<int> candidates;
    for (int id : dm.shiYongID)
        if (!PlayerPrefs::HasKey(StaticConfig::Key(keys.unlockCar, id))) candidates.push_back(id);
    if (Button* b = btnTry.get()) {
        if (candidates.empty()) {
            b->gameObject()->SetActive(false);
        } else {
            b->gameObject()->SetActive(true);
            // Kept in DataManager because the picture here and the trial started later in
            // CallOnClickBtnTry must mean the same car.
            dm.tryCarID = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
            if (Transform* t = b->transform()->Find("img_Car"))
                if (Image* img = t->gameObject()->GetComponent<Image>()) img->sprite = CarPicture::Load(dm.tryCarID);
        }
    }
    if (Text* t = txtname.get()) t->text = dm.palyerName;
    // The leading :: is needed: inside this class plain InputField names the method, not the
    // widget type.
    if (::InputField* f = inputField.get()) f->SetTextWithoutNotify(dm.palyerName);
    ThirdSdkEventController::Instance().Event24();
}

void PanelMain::Start() {
    if (!uIManager)
        if (GameObject* canvas = GameObject::Find("Canvas")) uIManager = canvas->GetComponent<UIManager>();
    if (btnStart) btnStart->onClick.AddListener(this, &PanelMain::OnClickBtnStart);
    if (btnSet) btnSet->onClick.AddListener(this, &PanelMain::OnClickBtnSet);
    if (btnGarage) btnGarage->onClick.AddListener(this, &PanelMain::OnClickBtnGarage);
    if (btnUp) btnUp->onClick.AddListener(this, &PanelMain::OnClickBtnUp);
    if (btnTry) btnTry->onClick.AddListener(this, &PanelMain::OnClickBtnTry);
    if (::InputField* f = inputField.get()) {
        // The handlers capture a Ref instead of this, so a call after the panel is gone finds
        // null: validation then refuses the character and the end of editing is ignored.
        Ref<PanelMain> weak(this);
        f->onValidateInput = [weak](const std::string& text, int index, char32_t c) {
            PanelMain* self = weak.get();
            return self ? self->OnValidateInput(text, index, c) : U'\0';
        };
        f->onEndEdit.AddListener([weak](std::string text) {
            if (PanelMain* self = weak.get()) self->InputField(text);
        });
    }
    EventCenter::AddListener(EventTypeGame::UpdateGoldText, this, &PanelMain::UpdateGoldText);
    EventCenter::AddListener(EventTypeGame::UpadteUpSli, this, &PanelMain::UpdateCarSlider);
    EventCenter::AddListener(EventTypeGame::UpadtePlayerCar, this, &PanelMain::UpadtePlayerCar);
    // Lets OnDestroy skip the removal for a panel whose Start never ran.
    subscribed_ = true;

    // Anything broadcast before the subscription was missed, so the handlers are called once
    // directly. They ignore their payload and read DataManager, hence the empty argument.
    UpdateGoldText(std::nullopt);
    UpdateCarSlider(std::nullopt);
    UpadtePlayerCar(std::nullopt);

    DataManager& dm = DataManager::Instance();
    // Must come before FillLevelStrip, which reads the labels back from DataManager.
    dm.imgLvTxt = LevelLabels::Build(dm);
    FillLevelStrip();
}

void PanelMain::OnDestroy() {
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::UpdateGoldText, this, &PanelMain::UpdateGoldText);
    EventCenter::RemoveListener(EventTypeGame::UpadteUpSli, this, &PanelMain::UpdateCarSlider);
    EventCenter::RemoveListener(EventTypeGame::UpadtePlayerCar, this, &PanelMain::UpadtePlayerCar);
    subscribed_ = false;
}

// Chooses which part of the label list the indicators show. The position p counts big levels plus
// the bonus entries passed: leve 12 with jiangLiLevel 1 gives p = 7, r = 8. In a list of 20 that
// is the centred case, so five indicators show entries 5 to 9 with p in the middle.
void PanelMain::FillLevelStrip() {
    DataManager& dm = DataManager::Instance();
    const std::vector<std::string>& labels = dm.imgLvTxt;
    const int n = static_cast<int>(labels.size());
    const int p = dm.leve / 2 + dm.jiangLiLevel;
    const int r = p + 1;
    const int shown = static_cast<int>(imgLv.size());
    for (int i = 0; i < shown; ++i) {
        GameObject* indicator = imgLv[static_cast<size_t>(i)].get();
        if (!indicator) continue;
        Transform* t = indicator->transform();
        GameObject* reached = t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
        GameObject* label = t->childCount() > 1 ? t->GetChild(1)->gameObject() : nullptr;
        GameObject* bonus = t->childCount() > 2 ? t->GetChild(2)->gameObject() : nullptr;
        int entry;
        // Near the start the window stays on entry 0, as centring would need negative entries. For
        // r = 2 the first two indicators are marked reached.
        if (r <= 2) {
            entry = i;
            SetActive(reached, i < r);
        } else if (r > n - 2) {
            // Near the end the window stays on the last five entries. With n = 20 and r = 19 these
            // are 15 to 19, and 15 to 18 are marked reached.
            entry = n - 5 + i;
            SetActive(reached, entry < r);
        } else {
            entry = p - 2 + i;  // centred: the reached marks keep what the scene gave them
        }
        // An empty label stands for a bonus level. An index outside the list also reads as empty,
        // which keeps short lists from being read out of bounds.
        std::string text = entry >= 0 && entry < n ? labels[static_cast<size_t>(entry)] : std::string();
        if (text.empty()) SetActive(bonus, true);
        if (Text* txt = label ? label->GetComponentInChildren<Text>(true) : nullptr) txt->text = text;
    }
    // A bonus level comes next: no trial offer now.
    if (imgLv.size() > 2 && imgLv[2]) {
        // Reads the bonus mark as the loop left it, so this has to stay after the loop. It
        // overrides the trial button that OnEnable may have shown.
        Transform* middle = imgLv[2]->transform();
        if (middle->childCount() > 2 && middle->GetChild(2)->gameObject()->activeSelf()) SetActive(btnTry, false);
    }
}

void PanelMain::UpdateCarSlider(EventPayload) {
    UpgradeBars::Fill(sliSpeed.get(), sliSpeedNext.get(), sliAddSpeed.get(), sliAddSpeedNext.get());
    UpdateUpPrice();
}

// An empty price means there is no further upgrade: the text is cleared and the button stops
// reacting.
void PanelMain::UpdateUpPrice() {
    std::string price = DataManager::Instance().SelectedCarUpPrice();
    if (Text* t = txtUpPrice.get()) t->text = price.empty() ? std::string() : "-" + price;
    if (Button* b = btnUp.get()) b->interactable = !price.empty();
    UpdateUpBtnState();
}

// Picks one of three faces: fully upgraded, payable with gold, or payable with a video. The choice
// also steers behaviour, since OnClickBtnUp looks at imgAD to decide how the upgrade is paid.
void PanelMain::UpdateUpBtnState() {
    DataManager& dm = DataManager::Instance();
    std::string price = dm.SelectedCarUpPrice();
    if (price.empty()) {
        SetActive(txtUpPrice, false);
        SetActive(txtFullLevel, true);
        SetActive(txtUpgrade, false);
        SetActive(imgAD.get(), false);
        return;
    }
    SetActive(txtFullLevel, false);
    SetActive(txtUpgrade, true);
    const bool affordable = CarUpgrade::Affordable();
    SetActive(txtUpPrice, affordable);
    SetActive(imgAD.get(), !affordable);
}

void PanelMain::UpdateGoldText(EventPayload) {
    if (Text* t = txtGold.get()) t->text = GoldText::Format(DataManager::Instance().GetGold());
    // A change in gold can make the upgrade affordable or not, so the button face is worked out
    // again.
    UpdateUpBtnState();
}

void PanelMain::UpadtePlayerCar(EventPayload) {
    if (Image* img = imgCar.get()) img->sprite = CarPicture::Load(DataManager::Instance().selectedCarID);
}

void PanelMain::OnClickBtnUp() {
    auto& events = ThirdSdkEventController::Instance();
    if (imgAD && imgAD->activeSelf()) {
        // Nothing is upgraded here; that waits for CallOnClickBtnUp. If no video could be offered,
        // the hint panel opens instead. Both events are sent either way.
        if (!AdOffer::RewardedVideo(this, &PanelMain::CallOnClickBtnUp) && uIManager) uIManager->ShowPanelTiShi(0);
        events.Event8();
        events.Event48();
        return;
    }
    const int c = DataManager::Instance().selectedCarID;
    bool shortOfGold = false;
    // Buy reports a refusal by returning false and sets shortOfGold when gold was the cause. The
    // effects and events below follow only a completed purchase.
    if (!CarUpgrade::Buy(c, shortOfGold)) {
        if (shortOfGold) Debug::LogError("钱不够应该走调用看广告逻辑");
        return;
    }
    UpgradeTail();
    events.Event7();
    events.Event45(c);
}

void PanelMain::CallOnClickBtnUp(AdvertisingReturn result) {
    if (result != AdvertisingReturn::SUCCEED) return;
    DataManager& dm = DataManager::Instance();
    const int c = dm.selectedCarID;
    // The video was the payment, so the step is applied directly instead of through
    // CarUpgrade::Buy. It goes to the car selected when the result arrives.
    dm.UpgradeStep(c);
    UpgradeTail();
    ThirdSdkEventController::Instance().Event45(c);
    ThirdSdkEventController::Instance().Event49();
}

// Shared end of the gold and the video upgrade; call it only after the step has been applied.
void PanelMain::UpgradeTail() {
    CarUpgrade::Done();
    SetActive(imgGuang.get(), true);
    Invoke(&PanelMain::HideGuang, 0.5f);
    MusicControl::Instance()->PlaySound(MusicControl::Instance()->up());
}

void PanelMain::HideGuang() { SetActive(imgGuang.get(), false); }

void PanelMain::OnBtnJiaJINBi() { DataManager::Instance().AddGold(5000); }

void PanelMain::OnClickBtnTry() {
    MusicControl::PlayUiClick();
    if (!AdOffer::RewardedVideo(this, &PanelMain::CallOnClickBtnTry) && uIManager) uIManager->ShowPanelTiShi(0);
    ThirdSdkEventController::Instance().Event9();
    ThirdSdkEventController::Instance().Event33();
}

void PanelMain::CallOnClickBtnTry(AdvertisingReturn result) {
    if (result != AdvertisingReturn::SUCCEED) return;
    DataManager& dm = DataManager::Instance();
    ThirdSdkEventController::Instance().Event39();
    EventCenter::Broadcast(EventTypeGame::TryPlayerCar, dm.tryCarID);
    // Set before the load so that the reloaded scene finds it.
    dm.panelState = 1;
    SceneManager::LoadScene(0);
    dm.failedTryCar = true;
}

void PanelMain::OnClickBtnStart() {
    DataManager& dm = DataManager::Instance();
    const StaticConfig& keys = StaticConfig::Instance();
    // Written only when the key is absent, so guide progress already stored is not reset.
    if (!PlayerPrefs::HasKey(keys.guide)) PlayerPrefs::SetInt(keys.guide, 0);
    dm.panelState = 1;
    SceneManager::LoadScene(0);
    // With the flag cleared, the next OnEnable leaves the level alone instead of restoring
    // selectLevelBeforeid.
    dm.isSelectLevel = false;
}

void PanelMain::OnClickBtnSet() {
    MusicControl::PlayUiClick();
    if (uIManager && uIManager->panelSetting) uIManager->panelSetting->SetActive(true);
}

void PanelMain::OnClickBtnGarage() {
    MusicControl::PlayUiClick();
    if (uIManager && uIManager->panelGarage) uIManager->panelGarage->SetActive(true);
    gameObject()->SetActive(false);
}

// Measures the name in bytes as if the character were already added; its position does not change
// the total. Six three-byte characters take 18 bytes: a seventh would make 21 and is refused,
// while two ASCII letters still fit.
char32_t PanelMain::OnValidateInput(const std::string& text, int, char32_t addedChar) {
    if (NameText::IsControl(addedChar)) return U'\0';
    std::string grown = text;
    Utf8::Append(grown, addedChar);
    return grown.size() > kNameBytes ? U'\0' : addedChar;
}

void PanelMain::InputField(const std::string& text) {
    DataManager& dm = DataManager::Instance();
    std::string name = NameText::Clean(text);
    if (!name.empty()) {
        dm.palyerName = name;
        PlayerPrefs::SetString(StaticConfig::Instance().playerName, name);
    }
    // The field shows what was kept: the cleaned name, or the old one for a blank entry.
    if (::InputField* f = inputField.get()) f->SetTextWithoutNotify(dm.palyerName);
    // The separate label is updated here only when no input field is wired.
    if (Text* t = txtname.get(); t && !inputField) t->text = dm.palyerName;
}

void PanelMain::InputFieldXuanGuan(const std::string& text) {
    DataManager& dm = DataManager::Instance();
    int n = 0;
    // The whole text must be a number: an empty string or "7a" returns with the level unchanged.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return;
    // A level outside the game would start a race that does not exist.
    if (n < 1 || n > dm.maxBigLevel) {
        Debug::LogError("Level " + text + " is outside 1 to " + std::to_string(dm.maxBigLevel) + "; the level stays");
        return;
    }
    // Each big level spans two steps of leve, so "7" gives 12. With jiangLiTiaoJian 3,
    // jiangLiLevel becomes 6 / 3 = 2; a value of 0 would divide by zero, hence the check.
    dm.leve = (n - 1) * 2;
    dm.jiangLiLevel = dm.jiangLiTiaoJian > 0 ? (n - 1) / dm.jiangLiTiaoJian : 0;
    PlayerPrefs::SetInt(StaticConfig::Instance().levelInfoKey, dm.leve);
    PlayerPrefs::SetInt(StaticConfig::Instance().jiangLiLevel, dm.jiangLiLevel);
}
