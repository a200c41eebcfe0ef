/*
 * Switches the panels of a scene by toggling their objects. Start picks the opening panel from
 * DataManager::panelState, which the previous scene left behind, and then subscribes to the race
 * outcome events. Those handlers hide panelGame and show the matching result panel. OnDestroy
 * drops the subscriptions, and OnClickHome writes panelState again before loading scene 0.
 */
#include "ui/race/UIManager.h"

#include "audio/MusicControl.h"
#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "localization/I18N.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/UiMethodRegistry.h"
#include "ui/menu/PanelLottery.h"
#include "ui/race/PanelPropGuide.h"
#include "ui/race/PanelTiShi.h"

REGISTER_COMPONENT(UIManager, "UIManager") {
    r.Field("panelFailed", &UIManager::panelFailed)
        .Field("panelSucceed", &UIManager::panelSucceed)
        .Field("panelReady", &UIManager::panelReady)
        .Field("panelMain", &UIManager::panelMain)
        .Field("panelLoading", &UIManager::panelLoading)
        .Field("panelGame", &UIManager::panelGame)
        .Field("panelSetting", &UIManager::panelSetting)
        .Field("panelGarage", &UIManager::panelGarage)
        .Field("panelUnlockCar", &UIManager::panelUnlockCar)
        .Field("panelAwardEnd", &UIManager::panelAwardEnd)
        .Field("panelAppraise", &UIManager::panelAppraise)
        .Field("panelPropGuide", &UIManager::panelPropGuide)
        .Field("panelTiShi", &UIManager::panelTiShi)
        .Field("panelLottery", &UIManager::panelLottery)
        .Field("awardEndNumber", &UIManager::awardEndNumber);
}
REGISTER_UI_METHOD(UIManager, OnClickHome)
REGISTER_UI_METHOD(UIManager, ShowPanelTiShi)

namespace {
void SetActive(const Ref<GameObject>& go, bool active) {
    // A panel that is not assigned is skipped, so scenes may leave out the ones they do not use.
    if (GameObject* g = go.get()) g->SetActive(active);
}
}  // namespace

void UIManager::Start() {
    Script::Localization::I18N::I18NUpdate();
    // 0 opens the main panel and 2 the garage; other values, such as the 1 that TryCar sets, open
    // panelLoading.
    const int state = DataManager::Instance().panelState;
    // A scene without the panel asked for (the bonus scene has no menus) opens on its start.
    if (state == 0 && panelMain) SetActive(panelMain, true);
    else if (state == 2 && panelGarage) SetActive(panelGarage, true);
    else SetActive(panelLoading, true);
    EventCenter::AddListener(EventTypeGame::ShowPanelFailed, this, &UIManager::ShowPanelFailed);
    EventCenter::AddListener(EventTypeGame::ShowPanelSucceed, this, &UIManager::ShowPanelSucceed);
    EventCenter::AddListener(EventTypeGame::ShowPanelAwardEnd, this, &UIManager::ShowPanelAwardEnd);
    subscribed_ = true;
}

void UIManager::OnDestroy() {
    // Start may never have run, for instance if the object was destroyed first; then there is
    // nothing to remove.
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::ShowPanelFailed, this, &UIManager::ShowPanelFailed);
    EventCenter::RemoveListener(EventTypeGame::ShowPanelSucceed, this, &UIManager::ShowPanelSucceed);
    EventCenter::RemoveListener(EventTypeGame::ShowPanelAwardEnd, this, &UIManager::ShowPanelAwardEnd);
    subscribed_ = false;
}

void UIManager::ShowPanelFailed(EventPayload) {
    SetActive(panelGame, false);
    SetActive(panelFailed, true);
}

void UIManager::ShowPanelSucceed(EventPayload) {
    SetActive(panelGame, false);
    SetActive(panelSucceed, true);
}

// The bonus level ends when all three of its cars have finished or crashed.
void UIManager::ShowPanelAwardEnd(EventPayload) {
    // Calls one and two only count; the third swaps the panels, and a fourth would make the
    // counter 4 and change nothing.
    if (++awardEndNumber != 3) return;
    SetActive(panelGame, false);
    SetActive(panelAwardEnd, true);
}

void UIManager::ShowPanelTiShi(int index) {
    // Without a tips panel the request is dropped.
    if (PanelTiShi* tips = panelTiShi.get()) tips->Show(index);
}

void UIManager::OnClickHome() {
    // Sound is optional here: with no MusicControl the return to the menu still goes ahead.
    if (MusicControl* music = MusicControl::Instance()) {
        music->PlaySound(music->ui_click());
        music->StopSound(music->brake());
    }
    // Must be set by the time the next scene's UIManager runs Start, which reads it to choose the
    // main panel.
    DataManager::Instance().panelState = 0;
    SceneManager::LoadScene(0);
}
