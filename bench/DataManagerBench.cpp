#include <benchmark/benchmark.h>

#include <memory>

#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngineConfig.h"

namespace {

EngineConfig BenchConfig(const TempDir& dir) { return TestEngineConfig(dir); }

// A launch: the tables are read from disk and the first-launch profile is written.
void BM_DataManagerFirstLaunch(benchmark::State& state) {
    Debug::SetQuiet(true);
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<TempDir>();
        auto engine = std::make_unique<Engine>(BenchConfig(*dir));
        DataManager::ResetInstanceForTests();
        state.ResumeTiming();

        benchmark::DoNotOptimize(&DataManager::Instance());

        state.PauseTiming();
        DataManager::ResetInstanceForTests();
        engine.reset();
        dir.reset();
        state.ResumeTiming();
    }
    Debug::SetQuiet(false);
}
BENCHMARK(BM_DataManagerFirstLaunch)->Unit(benchmark::kMillisecond);

// Construction alone, with the texts already cached and the profile already stored:
// parsing the seven tables and mirroring the profile.
void BM_DataManagerWarm(benchmark::State& state) {
    Debug::SetQuiet(true);
    TempDir dir;
    Engine engine(BenchConfig(dir));
    DataManager::ResetInstanceForTests();
    DataManager::Instance();
    for (auto _ : state) {
        DataManager::ResetInstanceForTests();
        benchmark::DoNotOptimize(&DataManager::Instance());
    }
    DataManager::ResetInstanceForTests();
    Debug::SetQuiet(false);
}
BENCHMARK(BM_DataManagerWarm)->Unit(benchmark::kMillisecond);

}  // namespace
