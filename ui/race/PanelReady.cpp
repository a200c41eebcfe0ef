/*
 * Counts down over the stopped race and then decides who releases it. OnEnable clears gameGo and
 * starts the ticks; the last tick in CountDown either sets gameGo itself or opens PanelPropGuide,
 * which sets it once a power-up is used. Each enable restarts the count.
 */
#include "ui/race/PanelReady.h"

#include <string>

#include "audio/MusicControl.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "race/GameControl.h"
#include "ui/race/PanelPropGuide.h"
#include "ui/race/UIManager.h"

REGISTER_COMPONENT(PanelReady, "PanelReady") {
    r.Field("uIManager", &PanelReady::uIManager).Field("textTime", &PanelReady::textTime).Field("time", &PanelReady::time);
}

void PanelReady::Awake() {
    if (GameObject* control = GameObject::Find("Control")) gameControl = control->GetComponent<GameControl>();
    if (!uIManager)
        if (GameObject* canvas = GameObject::Find("Canvas")) uIManager = canvas->GetComponent<UIManager>();
}

void PanelReady::OnEnable() {
    if (GameControl* gc = gameControl.get()) gc->gameGo = false;
    // One above the first number shown, because CountDown subtracts before it draws: 3 at once, 2
    // after one second, 1 after two, and the start after three.
    time = 4;
    ShowTime();
    // The first count at once (so "4" is never drawn), then one a second.
    CountDown();
    InvokeRepeating(&PanelReady::CountDown, 1, 1);
}

void PanelReady::Start() {
    if (MusicControl* music = MusicControl::Instance()) {
        music->PlaySound(music->bgm_playing());
        music->StopSound(music->bgm_main());
    }
}

void PanelReady::ShowTime() {
    if (Text* t = textTime.get()) t->text = std::to_string(time);
}

void PanelReady::CountDown() {
    --time;
    if (time >= 1) {
        ShowTime();
        return;
    }
    if (Text* t = textTime.get()) t->text = "GO!";
    gameObject()->SetActive(false);
    // Without this the repeating call would go on below zero and run the start again each second.
    CancelInvoke(&PanelReady::CountDown);

    GameControl* gc = gameControl.get();
    const StaticConfig& keys = StaticConfig::Instance();
    DataManager& dm = DataManager::Instance();
    int guideId;
    // While the shield's key is missing the charge is not considered, even if its own level has
    // been reached.
    if (!PlayerPrefs::HasKey(keys.guidePropHuDun)) guideId = 0;  // the shield guide always comes first
    else if (!PlayerPrefs::HasKey(keys.guidePropChongFeng)) guideId = 1;
    else {
        if (gc) gc->gameGo = true;
        return;
    }
    PanelPropGuide* guide = uIManager ? uIManager->panelPropGuide.get() : nullptr;
    // The size check comes first, so a short propData table counts as not reached. With a guide
    // level of 2, race 1 starts at once and race 2 opens the guide.
    const bool reached = guideId < static_cast<int>(dm.propData.size()) && dm.leve >= dm.propData[guideId].guide;
    if (reached && guide) {
        guide->guideID = guideId;
        guide->gameObject()->SetActive(true);
        return;
    }
    // Also taken when the guide panel is missing, so the race never hangs waiting for it.
    if (gc) gc->gameGo = true;
}
