/*
 * Walks the real menu screens twice, in English and then in Chinese, and saves nine PNGs per
 * language. Each pass writes its profile to PlayerPrefs and DataManager first and only then loads
 * scene 0, so the home screen opens on that state. From there the steps build on each other: home
 * opens the garage, and the garage opens the lottery. A scene or panel that can't be had ends the
 * run at once with false, while a failed picture only turns the final result false.
 */
#include "dev/MenuShots.h"

#include <filesystem>

#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "dev/PointerDriver.h"
#include "localization/I18N.h"
#include "localization/Language.h"
#include "platform/core/Backends.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Toggle.h"
#include "ui/menu/PanelGarage.h"
#include "ui/menu/PanelMain.h"

namespace {

// Null both when the object isn't found and when it lacks the component, so one check covers both.
template <class T>
T* FindOn(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

bool MenuShots::Render(Engine& engine, const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const StaticConfig& keys = StaticConfig::Instance();
    DataManager& dm = DataManager::Instance();
    bool ok = true;
    // Two frames run first so the latest change gets drawn. Screenshot stands left of `&& ok`, so
    // later pictures are still taken after one has failed.
    auto shot = [&](const std::string& name) {
        engine.StepFrames(2);
        ok = engine.renderer().Screenshot(folder + "/" + name + ".png") && ok;
    };
    for (auto [lang, tag] : {std::pair{Script::Localization::Language::ENGLISH, "en"}, std::pair{Script::Localization::Language::CHINESE, "zh"}}) {
        PlayerPrefs::SetInt(keys.language, static_cast<int>(lang));
        // A profile a few levels in: some gold, two cars, one with a second colour.
        PlayerPrefs::SetFloat(keys.gold, 2480);
        dm.UnlockNewCar(1);
        PlayerPrefs::DeleteKey(StaticConfig::Key(keys.unlockCar, 2));  // the draw gives it again
        // The English pass leaves this colour unlocked, so it is locked again here; otherwise the
        // Chinese locked_colour picture would show it unlocked.
        PlayerPrefs::SetInt(StaticConfig::Key(keys.unlockCarColor, 0), 0);
        PlayerPrefs::SetInt(StaticConfig::Key(keys.selectedCarColor, 0), 0);
        dm.selectedCarID = 0;
        dm.selectedCarColor = 0;
        PlayerPrefs::SetInt(keys.selectedCar, 0);
        // Playthrough counts big levels as leve / 2 + 1, so 6 is big level 4, and an even number
        // is not its final.
        dm.leve = 6;
        dm.lotteryCarNumberID = 0;
        PlayerPrefs::SetInt(keys.lotteryCarNumber, 0);
        dm.panelState = 0;
        if (!engine.LoadSceneNow(0)) return false;
        engine.StepFrames(30);
        shot(std::string("home_") + tag);

        PanelMain* home = FindOn<PanelMain>("PanelMain");
        if (!home) return false;
        // The level list and the settings over the home screen.
        for (const char* overlay : {"PanelLevelsList", "PanelSetting"}) {
            GameObject* panel = PointerDriver::Find(std::string("Canvas/") + overlay);
            if (!panel) return false;
            panel->SetActive(true);
            engine.StepFrames(20);
            shot(std::string(overlay == std::string("PanelSetting") ? "settings_" : "levels_list_") + tag);
            panel->SetActive(false);
        }
        home->OnClickBtnGarage();
        engine.StepFrames(20);
        PanelGarage* garage = FindOn<PanelGarage>("PanelGarage");
        if (!garage) return false;
        shot(std::string("garage_page1_locked_colour_") + tag);
        // The second colour unlocked and chosen.
        PlayerPrefs::SetInt(StaticConfig::Key(keys.unlockCarColor, 0), 1);
        garage->UpdateUnlockColorNumber();
        // Without this toggle the picture is still taken, just with the colour unchanged.
        if (Toggle* t = garage->ColorToggle(1)) t->SetIsOn(true);
        engine.StepFrames(40);
        shot(std::string("garage_page1_unlocked_colour_") + tag);
        garage->OnClickBtnRight();
        shot(std::string("garage_page2_") + tag);
        garage->OnClickBtnRight();
        shot(std::string("garage_page3_") + tag);
        garage->OnClickBtnLotteryCar();
        engine.StepFrames(60);
        shot(std::string("lottery_") + tag);
        // The same pop-up four seconds on, with no input in between.
        engine.StepSeconds(4);
        shot(std::string("lottery_close_") + tag);
    }
    if (ok) Debug::Log("Menu pictures written to " + folder);
    return ok;
}
