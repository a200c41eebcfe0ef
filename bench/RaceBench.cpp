#include <benchmark/benchmark.h>

#include "core/CSingletn.h"
#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "dev/RaceDevEntry.h"
#include "platform/backends/render/SdlBackends.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngineConfig.h"

namespace {

// An engine set up as "lineracer --headless" has it (nobody watches) with the game's
// services fresh, torn down again after the benchmark.
struct HeadlessGame {
    TempDir dir;
    Engine engine;
    static EngineConfig Config(const TempDir& d) {
        Debug::SetQuiet(true);
        EngineConfig config = TestEngineConfig(d);
        config.drawsNothing = true;
        return config;
    }
    HeadlessGame() : engine(Config(dir)) {
        EventCenter::m_EventDict.clear();
        DataManager::ResetInstanceForTests();
        DataManager::Instance();
    }
    ~HeadlessGame() {
        engine.LoadSceneFromJson(R"({"objects": []})");
        DataManager::ResetInstanceForTests();
        EventCenter::m_EventDict.clear();
    }
};

// One whole race headless with the perfect bot, scene load included: the shipped track
// of that index and the generated cars. Reports simulated seconds per wall second.
void BM_HeadlessRace(benchmark::State& state) {
    HeadlessGame game;
    RaceDevEntry::Options options;
    options.race = static_cast<int>(state.range(0));
    options.autoplay = true;
    double simulated = 0, wall = 0;
    bool won = true;
    for (auto _ : state) {
        RaceRecorder::Outcome outcome;
        if (!RaceDevEntry::RunHeadless(game.engine, options, outcome)) {
            state.SkipWithError("the race cannot be built");
            break;
        }
        simulated += outcome.simulatedSeconds + 3;  // the countdown runs too
        wall += outcome.wallSeconds;
        won = won && outcome.won;
    }
    state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
    state.counters["won"] = won ? 1 : 0;
}
BENCHMARK(BM_HeadlessRace)->Arg(0)->Arg(120)->Arg(239)->Unit(benchmark::kMillisecond);

// Race to next race: the scene reload with its track, cars and panels, resources cached
// (what the player waits for between two races), headless.
// Loads race `range(0)` once (filling the caches), then times loads switching between it
// and the next race, each with its first frame.
void TimeReloads(benchmark::State& state, HeadlessGame& game) {
    const int first = static_cast<int>(state.range(0));
    RaceDevEntry::Options options;
    options.race = first;
    options.autoplay = true;
    RaceDevEntry::Start(game.engine, options);
    // A window's renderer warms up a part a frame after its first (as the game's does on
    // the home screen, long before a race): a few frames see it done.
    game.engine.StepFrames(10);
    for (auto _ : state) {
        options.race = options.race == first ? first + 1 : first;
        if (!RaceDevEntry::Start(game.engine, options)) {
            state.SkipWithError("the race cannot be built");
            break;
        }
        game.engine.StepFrames(1);
    }
}

void BM_RaceReload(benchmark::State& state) {
    HeadlessGame game;
    TimeReloads(state, game);
}
BENCHMARK(BM_RaceReload)->Arg(0)->Arg(120)->Arg(238)->Unit(benchmark::kMillisecond);

// The same reload in a (hidden) game window, up to the new race's first drawn frame: its
// new meshes and textures sent to the renderer. Run under a display (xvfb-run).
void BM_RaceReloadWindowed(benchmark::State& state) {
    HeadlessGame game;  // with a real window it draws again
    SdlWindowOptions window;
    window.hidden = true;
    window.vsync = false;
    SdlBackends backends = CreateSdlBackends(window);
    if (!backends) {
        state.SkipWithError(("no window: " + backends.error).c_str());
        return;
    }
    game.engine.SetWindow(std::move(backends.window));
    game.engine.SetRenderer(std::move(backends.renderer));
    TimeReloads(state, game);
}
BENCHMARK(BM_RaceReloadWindowed)->Arg(0)->Arg(120)->Arg(238)->Unit(benchmark::kMillisecond);

}  // namespace
