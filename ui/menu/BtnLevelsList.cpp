/*
 * Handles the click by looking up the list under "Canvas" at that moment and activating it. The
 * lookup comes before the click sound, so a scene without the list logs an error and stays silent.
 */
#include "ui/menu/BtnLevelsList.h"

#include "audio/MusicControl.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiMethodRegistry.h"

REGISTER_COMPONENT(BtnLevelsList, "BtnLevelsList") {}
REGISTER_UI_METHOD(BtnLevelsList, OnClickOpen)

void BtnLevelsList::OnClickOpen() {
    GameObject* canvas = GameObject::Find("Canvas");
    Transform* list = canvas ? canvas->transform()->Find("PanelLevelsList") : nullptr;
    if (!list) {
        Debug::LogError("BtnLevelsList: no Canvas/PanelLevelsList in this scene");
        return;
    }
    MusicControl::PlayUiClick();
    list->gameObject()->SetActive(true);
}
