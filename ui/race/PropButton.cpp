/*
 * Keeps the stock of each power-up in PlayerPrefs and reads its price from the DataManager
 * records. Refresh draws a button from those two sources, Pay spends one piece or the price, and
 * SwitchOn starts the effect. The three do not call each other, so the caller has to act on the
 * result of Pay before switching on and refresh the button afterwards.
 */
#include "ui/race/PropButton.h"

#include <string>

#include "audio/MusicControl.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "localization/GetI18N.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "race/GameControl.h"

namespace {
std::string StockKey(int propId) { return StaticConfig::Key(StaticConfig::Instance().propNumber, propId); }

// The power-up id is the index into propData, so valid ids run from 0 to size - 1; others are
// logged and yield null.
const PropData* Record(int propId) {
    const auto& props = DataManager::Instance().propData;
    if (propId >= 0 && propId < static_cast<int>(props.size())) return &props[propId];
    Debug::LogError("PropData has no record for power-up " + std::to_string(propId));
    return nullptr;
}

GameObject* Child(GameObject* button, const char* name) {
    Transform* t = button->transform()->Find(name);
    if (!t) Debug::LogError(button->name + " has no child \"" + name + "\"");
    return t ? t->gameObject() : nullptr;
}
}  // namespace

bool PropButton::StockKeyExists(int propId) { return PlayerPrefs::HasKey(StockKey(propId)); }

int PropButton::Stock(int propId) { return PlayerPrefs::GetInt(StockKey(propId), 0); }

void PropButton::Refresh(GameObject* button, int propId, bool resetLook) {
    if (!button) return;
    const PropData* record = Record(propId);
    GameObject* priceGo = Child(button, "Txt_price");
    GameObject* numberGo = Child(button, "Txt_propNumber");
    // The record is required even when stock would be shown, so an unknown id leaves the button as
    // it was.
    if (!record || !priceGo || !numberGo) return;
    Text* price = priceGo->GetComponent<Text>();
    Button* b = button->GetComponent<Button>();
    if (!StockKeyExists(propId)) PlayerPrefs::SetInt(StockKey(propId), 0);
    const int stock = Stock(propId);
    // Stock takes precedence over the price: with 2 pieces left the number shows 2 and gold is not
    // looked at.
    if (stock > 0) {
        if (resetLook && price) price->color = Color::white();
        if (b) b->interactable = true;
        numberGo->SetActive(true);
        priceGo->SetActive(false);
        if (auto* binding = numberGo->GetComponent<Script::Localization::GetI18N>())
            binding->SetText(binding->SetTextReplace(std::to_string(stock)));
        return;
    }
    priceGo->SetActive(true);
    numberGo->SetActive(false);
    if (price) price->text = std::to_string(record->useCoin);
    // Short gold disables the button whatever resetLook says. The comparison is strict: at a price
    // of 200, 199 gold turns it red and 200 gold is enough.
    if (DataManager::Instance().GetGold() < static_cast<float>(record->useCoin)) {
        if (price) price->color = Color::red();
        if (b) b->interactable = false;
    } else if (resetLook) {
        if (price) price->color = Color::white();
        if (b) b->interactable = true;
    }
}

PropButton::Paid PropButton::Pay(int propId) {
    // Checked before the stock, so an id without a record costs nothing and returns No.
    const PropData* record = Record(propId);
    if (!record) return Paid::No;
    if (StockKeyExists(propId) && Stock(propId) > 0) {
        PlayerPrefs::SetInt(StockKey(propId), Stock(propId) - 1);
        return Paid::FromStock;
    }
    // The result of SubGold alone decides whether the gold payment counts.
    return DataManager::Instance().SubGold(static_cast<float>(record->useCoin)) ? Paid::WithGold : Paid::No;
}

void PropButton::SwitchOn(int propId, GameControl* gameControl) {
    DataManager& dm = DataManager::Instance();
    MusicControl* music = MusicControl::Instance();
    // Id 1 is the charge; every other id takes the shield branch. The flag is set even when there
    // is no GameControl to show the effect.
    if (propId == 1) {
        if (music) music->PlaySound(music->charge_use());
        dm.kaiQiChongFeng = true;
        if (gameControl && gameControl->chongCiTeXiao) gameControl->chongCiTeXiao->SetActive(true);
    } else {
        if (music) music->PlaySound(music->shield_use());
        dm.kaiQiHuDun = true;
        if (gameControl && gameControl->hunDunTeXiao) gameControl->hunDunTeXiao->SetActive(true);
    }
}
