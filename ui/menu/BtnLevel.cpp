#include "ui/menu/BtnLevel.h"

#include <string>

#include "audio/MusicControl.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/UiMethodRegistry.h"

REGISTER_COMPONENT(BtnLevel, "BtnLevel") { r.Field("intid", &BtnLevel::intid); }
REGISTER_UI_METHOD(BtnLevel, OnClickLevel)

void BtnLevel::OnClickLevel() {
    DataManager& dm = DataManager::Instance();
    // A locked button is drawn covered, but keys, pads and bots can still reach it: only
    // the big levels already reached can be replayed.
    const int reached = dm.leve / 2 + 1;
    if (intid < 1 || intid > reached || intid > dm.maxBigLevel) {
        Debug::Log("BtnLevel: level " + std::to_string(intid) + " is locked");
        return;
    }
    MusicControl::PlayUiClick();
    dm.isSelectLevel = true;
    dm.selectLevelBeforeid = reached;
    dm.leve = (intid - 1) * 2;
    dm.jiangLiLevel = dm.jiangLiTiaoJian > 0 ? (intid - 1) / dm.jiangLiTiaoJian : 0;
    dm.panelState = 1;
    SceneManager::LoadScene(0);
}
