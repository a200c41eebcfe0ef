#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "dev/RaceDevEntry.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngineConfig.h"

namespace {

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// All 240 races one after another in one engine, as a long session plays them, twice: each
// builds its own track and cars, then drives 5 s. Resident memory must stay flat; in the
// first lap it follows the largest track so far (later tracks are longer), in the second
// it must not move at all.
void BM_SoakAllRaces(benchmark::State& state) {
    Debug::SetQuiet(true);
    for (auto _ : state) {
        TempDir dir;
        Engine engine(TestEngineConfig(dir));
        EventCenter::m_EventDict.clear();
        DataManager::ResetInstanceForTests();
        DataManager::Instance();
        for (int played = 1; played <= 480; ++played) {
            RaceDevEntry::Options options;
            options.race = (played - 1) % 240;
            options.autoplay = true;
            options.maxSeconds = 5;
            RaceRecorder::Outcome outcome;
            if (!RaceDevEntry::RunHeadless(engine, options, outcome)) {
                state.SkipWithError("a race cannot be built");
                return;
            }
            if (played == 40 || played == 120 || played == 240 || played == 480)
                state.counters["rss_mb_" + std::to_string(played)] = ResidentMegabytes();
        }
        state.counters["assets_cached"] = static_cast<double>(engine.resources().size());
        engine.LoadSceneFromJson(R"({"objects": []})");
        DataManager::ResetInstanceForTests();
        EventCenter::m_EventDict.clear();
    }
}
BENCHMARK(BM_SoakAllRaces)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
