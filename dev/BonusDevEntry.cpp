/*
 * Sets the in-memory profile to the moment a bonus level is due, loads the scene and attaches a
 * recorder. Start serves both windowed and headless play; RunHeadless calls it, then steps frames
 * itself until the recorder has decided, a quit is requested or the frame limit is reached.
 */
#include "dev/BonusDevEntry.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "data/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "dev/ScreenBotPlayer.h"

bool BonusDevEntry::Start(Engine& engine, const Options& options) {
    DataManager& dm = DataManager::Instance();
    // An empty table gives -1, so every index is refused below.
    const int last = static_cast<int>(dm.awardData.size()) - 1;
    if (options.bonus < 0 || options.bonus > last) {
        Debug::LogError("--race-bonus needs a bonus index from 0 to " + std::to_string(last) + ", got " +
                        std::to_string(options.bonus));
        return false;
    }
    dm.jiangLiLevel = options.bonus;
    dm.jiangLiGuan = true;
    dm.panelState = 1;
    // The qualifier this bonus level is owed before, so the game goes on from there.
    const int owedAt = (options.bonus + 1) * std::max(1, dm.jiangLiTiaoJian) * 2;
    // Bonus 2 with jiangLiTiaoJian 5 gives 3 * 5 * 2 = 30. The cap is maxLevel rounded down to an
    // even number, 239 becoming 238.
    dm.leve = std::min(owedAt, dm.maxLevel - dm.maxLevel % 2);
    dm.jueSai = false;
    if (!engine.LoadSceneNow(1)) return false;
    if (!GameObject::Find("Control") || !GameObject::Find("Track")) {
        Debug::LogError("Bonus level " + std::to_string(options.bonus) + " cannot be built; see the lines above");
        return false;
    }
    // RunHeadless finds the recorder by this object name, so the two must match.
    GameObject::Create("BonusDev")->AddComponent<BonusRecorder>();
    if (options.autoplay) ScreenBotPlayer::Install(engine, {1, options.seed});
    return true;
}

bool BonusDevEntry::RunHeadless(Engine& engine, const Options& options, BonusRecorder::Outcome& outcome) {
    const auto wallStart = std::chrono::steady_clock::now();
    if (!Start(engine, options)) return false;
    GameObject* dev = GameObject::Find("BonusDev");
    Ref<BonusRecorder> recorder = dev ? dev->GetComponent<BonusRecorder>() : nullptr;
    if (!recorder) return false;
    // The intro and the countdown come before the level's own time.
    const int maxFrames = static_cast<int>((options.maxSeconds + 20) / engine.config().fixedFrameTime);
    for (int frame = 0; frame < maxFrames && recorder && !recorder->outcome().decided && !engine.quitRequested(); ++frame)
        engine.StepFrames(1);
    if (recorder) outcome = recorder->outcome();
    // Replaces the recorder's own figure with one that includes loading the scene.
    outcome.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // True does not mean the level ended; callers have to look at outcome.decided.
    return true;
}
