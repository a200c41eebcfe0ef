/*
 * Sets up one chosen race in DataManager, loads scene 0 and puts a RaceRecorder in it, optionally
 * with the screen bots. Start is the common path: it leaves the frames to whoever runs the engine.
 * RunHeadless calls Start, then steps the frames itself and polls the recorder until the race is
 * decided, the frame budget is used up or the engine is asked to quit. The profile fields have to
 * be set before the scene loads, and the recorder added after it.
 */
#include "dev/RaceDevEntry.h"

#include <chrono>

#include "data/DataManager.h"
#include "dev/ScreenBotPlayer.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "race/GameControl.h"

bool RaceDevEntry::Start(Engine& engine, const Options& options) {
    DataManager& dm = DataManager::Instance();
    // Both ends are allowed: with maxLevel 9, races 0 and 9 pass while -1 and 10 are refused
    // before anything in the profile changes.
    if (options.race < 0 || options.race > dm.maxLevel) {
        Debug::LogError("--race needs a race index from 0 to " + std::to_string(dm.maxLevel) + ", got " +
                        std::to_string(options.race));
        return false;
    }
    dm.leve = options.race;
    dm.jueSai = options.race % 2 == 1;
    dm.jinJiAI = nullptr;
    // Two races share one step: race 5 gives big = 2 and, being odd, jueSai = true; race 4 gives
    // the same big with jueSai = false.
    const int big = options.race / 2;
    // The test avoids a division by zero, and max only ever raises the level. With big = 7 and
    // jiangLiTiaoJian = 3 the level becomes at least 2; a higher one stays.
    if (dm.jiangLiTiaoJian > 0) dm.jiangLiLevel = std::max(dm.jiangLiLevel, big / dm.jiangLiTiaoJian);
    dm.failedTryCar = false;
    dm.isShiYong = false;
    dm.panelState = 1;
    if (!engine.LoadSceneNow(0)) return false;
    // A load that returns true is not enough: without both objects there is no race to record, so
    // Start fails here, before the recorder and the bots are added.
    if (!GameObject::Find("Control") || !GameObject::Find("Track")) {
        Debug::LogError("Race " + std::to_string(options.race) + " cannot be built; see the lines above");
        return false;
    }
    GameObject::Create("RaceDev")->AddComponent<RaceRecorder>();
    if (options.autoplay) ScreenBotPlayer::Install(engine, {options.skill, options.seed});
    return true;
}

namespace {
// Added to maxSeconds when the frame budget is worked out, so the time before the start signal
// does not eat into the race time.
constexpr double kLeadInSeconds = 20;
}  // namespace

bool RaceDevEntry::RunHeadless(Engine& engine, const Options& options, RaceRecorder::Outcome& outcome) {
    // Taken before Start, so the wall time reported here includes loading the scene; it replaces
    // the figure the recorder took from its own Start.
    const auto wallStart = std::chrono::steady_clock::now();
    if (!Start(engine, options)) return false;
    GameObject* dev = GameObject::Find("RaceDev");
    Ref<RaceRecorder> recorder = dev ? dev->GetComponent<RaceRecorder>() : nullptr;
    if (!recorder) return false;
    // The matching screen, the countdown and a guide come before the race time.
    const int maxFrames = static_cast<int>((options.maxSeconds + kLeadInSeconds) / engine.config().fixedFrameTime);
    // The Ref is tested before each frame because a step can destroy the recorder. With maxSeconds
    // = 300 and a frame time of 0.02 s the loop runs for about 16000 frames at the most.
    for (int frame = 0; frame < maxFrames && recorder && !recorder->outcome().decided && !engine.quitRequested(); ++frame)
        engine.StepFrames(1);
    // A scene change (none is expected) takes the recorder with it; its figures go too.
    if (recorder) outcome = recorder->outcome();
    // An undecided race has no deciding moment to measure to, so the limit stands in as its
    // simulated time. The return value is still true: false means only that the race did not
    // start.
    if (!outcome.decided) outcome.simulatedSeconds = options.maxSeconds;
    outcome.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return true;
}
