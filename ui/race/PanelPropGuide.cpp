/*
 * Walks the player through a first power-up, with the race held until one is used. Start shows the
 * gift card chosen by guideID, OnClickLingQu adds the pieces and swaps the card for that
 * power-up's button, and Use pays, releases gameGo and closes the panel. guideID therefore has to
 * be set before the panel is activated. The saved guide keys written here are what PanelReady and
 * PanelGame test.
 */
#include "ui/race/PanelPropGuide.h"

#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "localization/GetI18N.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiMethodRegistry.h"
#include "race/GameControl.h"
#include "ui/race/PropButton.h"

using Script::Localization::GetI18N;

REGISTER_COMPONENT(PanelPropGuide, "PanelPropGuide") {
    r.Field("gameControl", &PanelPropGuide::gameControl)
        .Field("imgChongFeng", &PanelPropGuide::imgChongFeng)
        .Field("imgHuDun", &PanelPropGuide::imgHuDun)
        .Field("btnChongFeng", &PanelPropGuide::btnChongFeng)
        .Field("btnHuDun", &PanelPropGuide::btnHuDun)
        .Field("txtHuDun", &PanelPropGuide::txtHuDun)
        .Field("txtChongFeng", &PanelPropGuide::txtChongFeng)
        .Field("guideID", &PanelPropGuide::guideID);
}
REGISTER_UI_METHOD(PanelPropGuide, OnClickLingQu)
REGISTER_UI_METHOD(PanelPropGuide, OnClickBtnChongFeng)
REGISTER_UI_METHOD(PanelPropGuide, OnClickBtnHuDun)

namespace {
void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

// The binding turns the text's "\n" pairs into line breaks as it writes.
void ShowGift(GetI18N* binding) {
    // The "2" fills the text's placeholder and must match the amount OnClickLingQu adds.
    if (binding) binding->SetText(binding->SetTextReplace("2"));
}
}  // namespace

void PanelPropGuide::Awake() {
    // A reference already bound by the panel file wins; the lookup by name is only the fallback.
    if (!gameControl)
        if (GameObject* control = GameObject::Find("Control")) gameControl = control->GetComponent<GameControl>();
}

void PanelPropGuide::Start() {
    EventCenter::AddListener(EventTypeGame::UpdateProp, this, &PanelPropGuide::UpdateProp);
    subscribed_ = true;
    // Both use buttons stay hidden until the gift is claimed, so the player cannot skip the card.
    SetActive(btnChongFeng, false);
    SetActive(btnHuDun, false);
    UpdateChongFengProp();
    UpdateHuDunProp();
    // Any guideID other than 0 is treated as the charge, here and in OnClickLingQu.
    const bool shield = guideID == 0;
    SetActive(imgHuDun, shield);
    SetActive(imgChongFeng, !shield);
    ShowGift(shield ? txtHuDun.get() : txtChongFeng.get());
}

void PanelPropGuide::OnDestroy() {
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::UpdateProp, this, &PanelPropGuide::UpdateProp);
    subscribed_ = false;
}

void PanelPropGuide::OnClickLingQu() {
    // The pieces go in before the use button appears, so there is stock for the use that must
    // follow.
    DataManager::Instance().AddProp(guideID, 2);
    SetActive(imgChongFeng, false);
    SetActive(imgHuDun, false);
    const StaticConfig& keys = StaticConfig::Instance();
    if (guideID != 0) {
        SetActive(btnChongFeng, true);
        SetActive(btnHuDun, false);
        // Saved at the claim, not at the use: a player who quits in between keeps the key and is
        // not given this guide again. Its presence matters, not the 0.
        PlayerPrefs::SetInt(keys.guidePropChongFeng, 0);
    } else {
        SetActive(btnHuDun, true);
        SetActive(btnChongFeng, false);
        PlayerPrefs::SetInt(keys.guidePropHuDun, 0);
    }
}

void PanelPropGuide::OnClickBtnChongFeng() {
    // Same condition that freezes the charge button's refresh in PanelGame.
    if (DataManager::Instance().tuiHui) return;
    Use(1);
}

void PanelPropGuide::OnClickBtnHuDun() { Use(0); }

// Pays first: a refused payment starts nothing.
void PanelPropGuide::Use(int propId) {
    const PropButton::Paid paid = PropButton::Pay(propId);
    if (paid == PropButton::Paid::No) return;
    // PanelReady left gameGo false when it opened this guide, so this line is what starts the
    // race.
    if (GameControl* gc = gameControl.get()) gc->gameGo = true;
    gameObject()->SetActive(false);
    PropButton::SwitchOn(propId, gameControl.get());
    if (paid != PropButton::Paid::FromStock) return;
    // The panel is already inactive here but stays subscribed until OnDestroy. PanelGame hears
    // this too and now finds the guide key, so its button for this power-up appears.
    EventCenter::Broadcast(EventTypeGame::UpdateProp);
    const StaticConfig& keys = StaticConfig::Instance();
    PlayerPrefs::SetInt(propId == 1 ? keys.guidePropChongFeng : keys.guidePropHuDun, 0);
}

void PanelPropGuide::UpdateProp(EventPayload) {
    UpdateChongFengProp();
    UpdateHuDunProp();
}

void PanelPropGuide::UpdateChongFengProp() { PropButton::Refresh(btnChongFeng.get(), 1, false); }

void PanelPropGuide::UpdateHuDunProp() { PropButton::Refresh(btnHuDun.get(), 0, false); }
