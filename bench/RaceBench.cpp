#include <benchmark/benchmark.h>

#include "core/CSingletn.h"
#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "dev/RaceDevEntry.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngineConfig.h"

namespace {

// One whole race headless with the perfect bot, scene load included: the shipped track
// of that index and the generated cars. Reports simulated seconds per wall second.
void BM_HeadlessRace(benchmark::State& state) {
    Debug::SetQuiet(true);
    TempDir dir;
    Engine engine(TestEngineConfig(dir));
    EventCenter::m_EventDict.clear();
    DataManager::ResetInstanceForTests();
    DataManager::Instance();
    RaceDevEntry::Options options;
    options.race = static_cast<int>(state.range(0));
    options.autoplay = true;
    double simulated = 0, wall = 0;
    bool won = true;
    for (auto _ : state) {
        RaceRecorder::Outcome outcome;
        if (!RaceDevEntry::RunHeadless(engine, options, outcome)) {
            state.SkipWithError("the race cannot be built");
            break;
        }
        simulated += outcome.simulatedSeconds + 3;  // the countdown runs too
        wall += outcome.wallSeconds;
        won = won && outcome.won;
    }
    state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
    state.counters["won"] = won ? 1 : 0;
    engine.LoadSceneFromJson(R"({"objects": []})");
    DataManager::ResetInstanceForTests();
    EventCenter::m_EventDict.clear();
}
BENCHMARK(BM_HeadlessRace)->Arg(0)->Arg(120)->Arg(239)->Unit(benchmark::kMillisecond);

}  // namespace
