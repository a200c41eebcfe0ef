/*
 * Shows the stored vibration, sound and language choices and saves changes as they are made. Start
 * only reads the preferences into the controls; each setter writes its own preference, and the
 * sound and language setters then broadcast so that listeners can react. Closing just hides the
 * panel, as there is nothing left to save.
 */
#include "ui/menu/PanelSetting.h"

#include "audio/MusicControl.h"
#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "localization/I18N.h"
#include "platform/core/SystemLocale.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiMethodRegistry.h"

REGISTER_COMPONENT(PanelSetting, "PanelSetting") {
    r.Field("zhenDong", &PanelSetting::zhenDong).Field("yinXiao", &PanelSetting::yinXiao).Field("dropdown", &PanelSetting::dropdown);
}
REGISTER_UI_METHOD(PanelSetting, SetZhenDong)
REGISTER_UI_METHOD(PanelSetting, SetYinXiao)
REGISTER_UI_METHOD(PanelSetting, SetLanguage)
REGISTER_UI_METHOD(PanelSetting, OnClickClose)

namespace {
// A switch is on unless the player turned it off.
bool StoredSwitch(const std::string& key) { return !PlayerPrefs::HasKey(key) || PlayerPrefs::GetInt(key) == 1; }
}  // namespace

// The controls show the stored choices without firing their handlers: opening the
// settings must not store anything or reload the texts.
void PanelSetting::Start() {
    const StaticConfig& keys = StaticConfig::Instance();
    if (Toggle* t = yinXiao.get()) t->SetIsOnWithoutNotify(StoredSwitch(keys.yinXiao));
    if (Toggle* t = zhenDong.get()) t->SetIsOnWithoutNotify(StoredSwitch(keys.zhenDong));
    if (Dropdown* d = dropdown.get()) {
        int value;
        // A stored value other than 1 counts as 0. Without a stored choice the system language
        // decides: the two Chinese values listed give 1, any other gives 0. This default is shown
        // but not stored.
        if (PlayerPrefs::HasKey(keys.language)) value = PlayerPrefs::GetInt(keys.language) == 1 ? 1 : 0;
        else {
            const SystemLanguage system = SystemLocale::language();
            value = system == SystemLanguage::Chinese || system == SystemLanguage::ChineseSimplified ? 1 : 0;
        }
        d->SetValueWithoutNotify(value);
    }
}

void PanelSetting::SetZhenDong(bool on) {
    // The running game's switch and the stored one are changed together, so they agree after a
    // restart.
    DataManager::Instance().zhenDongSwitch = on;
    PlayerPrefs::SetInt(StaticConfig::Instance().zhenDong, on ? 1 : 0);
}

void PanelSetting::SetYinXiao(bool on) {
    // Set before the broadcast, so that listeners reading noMute see the new value.
    DataManager::Instance().noMute = on;
    PlayerPrefs::SetInt(StaticConfig::Instance().yinXiao, on ? 1 : 0);
    EventCenter::Broadcast(EventTypeGame::UpdateMusic);
}

void PanelSetting::SetLanguage(int value) {
    // Other values are not stored, but the texts are still reloaded. The update comes before the
    // broadcast so that listeners refresh from the reloaded texts.
    if (value == 0 || value == 1) PlayerPrefs::SetInt(StaticConfig::Instance().language, value);
    Script::Localization::I18N::I18NUpdate();
    EventCenter::Broadcast(EventTypeGame::UpdateText);
}

void PanelSetting::OnClickClose() {
    MusicControl::PlayUiClick();
    gameObject()->SetActive(false);
}
