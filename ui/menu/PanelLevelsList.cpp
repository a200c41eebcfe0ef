/*
 * Fills the level list each time it opens. It works out from DataManager's level how many buttons
 * are wanted, creates those still lacking, then renumbers, labels and locks the whole set. Closing
 * only hides the panel, so the next opening starts from the buttons already there.
 */
#include "ui/menu/PanelLevelsList.h"

#include <string>

#include "audio/MusicControl.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMethodRegistry.h"
#include "ui/menu/BtnLevel.h"

REGISTER_COMPONENT(PanelLevelsList, "PanelLevelsList") {
    r.Field("content", &PanelLevelsList::content).Field("btnLevel", &PanelLevelsList::btnLevel);
}
REGISTER_UI_METHOD(PanelLevelsList, OnClickClose)

void PanelLevelsList::OnEnable() {
    Transform* list = content.get();
    if (!list) return;
    const DataManager& dm = DataManager::Instance();
    const int current = dm.leve / 2;  // 0-based index of the player's big level
    int wanted = current + 1;
    // Rounds up to a multiple of three. With leve 6, current is 3 and wanted goes from 4 to 6:
    // buttons 1 to 4 are open, 5 and 6 locked.
    if (wanted % 3 == 1) wanted += 2;
    else if (wanted % 3 == 2) wanted += 1;

    if (list->childCount() < wanted) {
        const Prefab* button = Resources::Load<Prefab>(btnLevel);
        if (!button) {
            Debug::LogError("PanelLevelsList: no level button template " + btnLevel);
            return;
        }
        while (list->childCount() < wanted) Object::Instantiate(button, list);
    }
    // Buttons kept from an earlier opening are refreshed too, because the current level may have
    // moved since.
    for (int i = 0; i < list->childCount(); ++i) {
        Transform* item = list->GetChild(i);
        item->gameObject()->name = "BtnLevel" + std::to_string(i + 1);  // a path per button, for keys and bots
        if (Transform* lock = item->Find("img_Lock")) lock->gameObject()->SetActive(i > current);
        if (Transform* label = item->Find("btn_Level/Text"))
            if (Text* text = label->gameObject()->GetComponent<Text>()) text->text = std::to_string(i + 1);
        if (Transform* btn = item->Find("btn_Level"))
            if (BtnLevel* level = btn->gameObject()->GetComponent<BtnLevel>()) level->intid = i + 1;
    }
}

void PanelLevelsList::OnClickClose() {
    MusicControl::PlayUiClick();
    gameObject()->SetActive(false);
}
