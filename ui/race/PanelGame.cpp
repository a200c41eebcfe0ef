/*
 * Runs the in-race overlay: it redraws from DataManager on every enable and then follows events
 * for gold, power-ups and the hint. A tap on a power-up goes through Use, which pays, switches the
 * effect on through GameControl and announces stock changes, and that event comes back to
 * UpdateProp here. The listeners are held from Start to OnDestroy, so OnEnable refreshes
 * everything itself and does not wait for an event. The race index in leve decides both the
 * progress bars and the level strip.
 */
#include "ui/race/PanelGame.h"

#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMethodRegistry.h"
#include "race/GameControl.h"
#include "thirdsdk/ThirdSdkEventController.h"
#include "ui/race/GoldText.h"
#include "ui/race/LevelLabels.h"
#include "ui/race/PropButton.h"

REGISTER_COMPONENT(PanelGame, "PanelGame") {
    r.Field("jinDu3", &PanelGame::jinDu3)
        .Field("jinDu2", &PanelGame::jinDu2)
        .Field("imgLv", &PanelGame::imgLv)
        .Field("txtGold", &PanelGame::txtGold)
        .Field("gameControl", &PanelGame::gameControl)
        .Field("btnChongFeng", &PanelGame::btnChongFeng)
        .Field("btnHuDun", &PanelGame::btnHuDun)
        .Field("imgTiShi", &PanelGame::imgTiShi)
        .Field("leve", &PanelGame::leve);
}
REGISTER_UI_METHOD(PanelGame, OnBtnMouseDown)
REGISTER_UI_METHOD(PanelGame, OnBtnMouseUp)
REGISTER_UI_METHOD(PanelGame, OnClickBtnChongFeng)
REGISTER_UI_METHOD(PanelGame, OnClickBtnHuDun)

namespace {
// Returns null for a missing icon or for an index past its children, so callers can chain it
// without checking the scene's layout.
GameObject* IconChild(GameObject* icon, int index) {
    Transform* t = icon ? icon->transform() : nullptr;
    return t && index < t->childCount() ? t->GetChild(index)->gameObject() : nullptr;
}
}  // namespace

void PanelGame::Awake() {
    if (!gameControl)
        if (GameObject* control = GameObject::Find("Control")) gameControl = control->GetComponent<GameControl>();
}

void PanelGame::Start() {
    // Each listener added here needs its twin in OnDestroy; subscribed_ keeps OnDestroy from
    // removing listeners when Start never ran.
    EventCenter::AddListener(EventTypeGame::UpdateGoldText, this, &PanelGame::UpdateBtn);
    EventCenter::AddListener(EventTypeGame::UpdateProp, this, &PanelGame::UpdateProp);
    EventCenter::AddListener(EventTypeGame::ShowJiNengTiShi, this, &PanelGame::ShowJiNengTiShi);
    subscribed_ = true;
}

void PanelGame::OnDestroy() {
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::UpdateGoldText, this, &PanelGame::UpdateBtn);
    EventCenter::RemoveListener(EventTypeGame::UpdateProp, this, &PanelGame::UpdateProp);
    EventCenter::RemoveListener(EventTypeGame::ShowJiNengTiShi, this, &PanelGame::ShowJiNengTiShi);
    subscribed_ = false;
}

void PanelGame::OnEnable() {
    DataManager& dm = DataManager::Instance();
    dm.sceneState = 1;
    // Runs before the price refresh below, so the buttons' visibility is settled from the saved
    // guide keys first.
    ShowPropButtons();
    if (Text* t = txtGold.get()) t->text = GoldText::Format(dm.GetGold());
    leve = dm.leve;
    // Races count from 0 and alternate, qualifier then final: race 4 is a qualifier, race 5 the
    // final of the same big level.
    const bool final = leve % 2 != 0;
    if (GameObject* g = jinDu2.get()) g->SetActive(final);
    if (GameObject* g = jinDu3.get()) g->SetActive(!final);
    FillLevelIcons();
    UpdateChongFengProp();
    UpdateHuDunProp();
    ThirdSdkEventController::Instance().Event25();
}

// The bonus level keeps the buttons its scene gives them.
void PanelGame::ShowPropButtons() {
    if (DataManager::Instance().jiangLiGuan) return;
    const StaticConfig& keys = StaticConfig::Instance();
    // Only the key's presence counts; PanelPropGuide stores the value 0 under it.
    if (GameObject* b = btnChongFeng.get()) b->SetActive(PlayerPrefs::HasKey(keys.guidePropChongFeng));
    if (GameObject* b = btnHuDun.get()) b->SetActive(PlayerPrefs::HasKey(keys.guidePropHuDun));
}

// Maps the strip's icons to a window of dm.imgLvTxt, where an empty label stands for a bonus
// level. Because bonus entries take up places in the list, the count of bonus levels (J) shifts
// the window along with the big level.
void PanelGame::FillLevelIcons() {
    DataManager& dm = DataManager::Instance();
    LevelLabels::EnsureBuilt(dm);
    const std::vector<std::string>& labels = dm.imgLvTxt;
    const int c = static_cast<int>(labels.size());
    const int b = leve / 2, n = b + 1, J = dm.jiangLiLevel;
    // A label outside the list (a profile ahead of its bonus count) shows nothing.
    auto show = [&](int icon, int label) {
        GameObject* go = icon < static_cast<int>(imgLv.size()) ? imgLv[icon].get() : nullptr;
        if (!go) return;
        const bool inside = label >= 0 && label < c;
        if (GameObject* textGo = IconChild(go, 1))
            if (Text* t = textGo->GetComponentInChildren<Text>(true)) t->text = inside ? labels[label] : "";
        if (inside && labels[label].empty())
            if (GameObject* bonus = IconChild(go, 2)) bonus->SetActive(true);
    };
    // True only in the first big level with no bonus behind it: J is 0 and n is 1. Icons then
    // match labels one to one, and just icon 0 is marked as reached.
    if (J + n <= 1) {
        for (int i = 0; i < static_cast<int>(imgLv.size()); ++i) {
            show(i, i);
            if (GameObject* reached = IconChild(imgLv[i].get(), 0)) reached->SetActive(i < J + n);
        }
    } else if (n == dm.maxBigLevel) {
        // At the last big level the window stops at the end of the list: with 12 labels the icons
        // show 9, 10 and 11, all marked as reached.
        for (int i = 0; i < 3; ++i) {
            show(i, c - 3 + i);
            if (i < static_cast<int>(imgLv.size()))
                if (GameObject* reached = IconChild(imgLv[i].get(), 0)) reached->SetActive(true);
        }
    } else {
        // The current entry, b + J, sits in the middle. Race 8 with one bonus gives b = 4 and J =
        // 1, so the icons show labels 4, 5 and 6.
        for (int i = 0; i < 3; ++i) show(i, b + J - 1 + i);
    }
}

void PanelGame::OnBtnMouseDown() { DataManager::Instance().btnMouseDown = true; }

void PanelGame::OnBtnMouseUp() { DataManager::Instance().btnMouseDown = false; }

void PanelGame::OnClickBtnChongFeng() {
    // A tap while a charge is already running is ignored before Pay, so it costs nothing.
    if (!DataManager::Instance().kaiQiChongFeng) Use(1);
}

void PanelGame::OnClickBtnHuDun() {
    DataManager& dm = DataManager::Instance();
    // Refused while a shield is on, and also while tuiHui is set.
    if (!dm.kaiQiHuDun && !dm.tuiHui) Use(0);
}

// Pays first, so the gold and the switch go together: a refused payment changes nothing.
void PanelGame::Use(int propId) {
    const PropButton::Paid paid = PropButton::Pay(propId);
    if (paid == PropButton::Paid::No) return;
    PropButton::SwitchOn(propId, gameControl.get());
    // Only a piece taken from stock changes the counts, so only then are the UpdateProp listeners
    // told, this panel among them.
    if (paid == PropButton::Paid::FromStock) EventCenter::Broadcast(EventTypeGame::UpdateProp);
    ThirdSdkEventController& events = ThirdSdkEventController::Instance();
    if (propId == 1) events.Event52(DataManager::Instance().leve);
    else events.Event51(DataManager::Instance().leve);
}

// The charge's price must not change under the player while the shield pushes the car back.
void PanelGame::UpdateChongFengProp() {
    // The button keeps its last drawn state until a refresh arrives after tuiHui has cleared.
    if (DataManager::Instance().tuiHui) return;
    PropButton::Refresh(btnChongFeng.get(), 1, true);
}

void PanelGame::UpdateHuDunProp() { PropButton::Refresh(btnHuDun.get(), 0, true); }

void PanelGame::UpdateBtn(EventPayload) {
    if (Text* t = txtGold.get()) t->text = GoldText::Format(DataManager::Instance().GetGold());
    UpdateHuDunProp();
    UpdateChongFengProp();
}

void PanelGame::UpdateProp(EventPayload) {
    // Checked again here because a guide may have saved its key since OnEnable, which is when that
    // power-up's button should first appear.
    ShowPropButtons();
    UpdateChongFengProp();
    UpdateHuDunProp();
}

void PanelGame::ShowJiNengTiShi(EventPayload) {
    if (GameObject* hint = imgTiShi.get()) hint->SetActive(true);
    Invoke(&PanelGame::HideJiNengTiSh, 3);
}

void PanelGame::HideJiNengTiSh() {
    if (GameObject* hint = imgTiShi.get()) hint->SetActive(false);
}
