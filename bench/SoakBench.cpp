#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "race/RaceDevEntry.h"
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

// All 240 races one after another in one engine, as a long session plays them: each
// builds its own track and cars, then drives 5 s. Resident memory must stay flat.
void BM_SoakAllRaces(benchmark::State& state) {
    Debug::SetQuiet(true);
    for (auto _ : state) {
        TempDir dir;
        Engine engine(TestEngineConfig(dir));
        EventCenter::m_EventDict.clear();
        DataManager::ResetInstanceForTests();
        DataManager::Instance();
        for (int race = 0; race < 240; ++race) {
            RaceDevEntry::Options options;
            options.race = race;
            options.autoplay = true;
            options.maxSeconds = 5;
            RaceDevDriver::Outcome outcome;
            if (!RaceDevEntry::RunHeadless(engine, options, outcome)) {
                state.SkipWithError("a race cannot be built");
                return;
            }
            if (race + 1 == 40) state.counters["rss_mb_40"] = ResidentMegabytes();
            if (race + 1 == 120) state.counters["rss_mb_120"] = ResidentMegabytes();
            if (race + 1 == 240) state.counters["rss_mb_240"] = ResidentMegabytes();
        }
        state.counters["assets_cached"] = static_cast<double>(engine.resources().size());
        engine.LoadSceneFromJson(R"({"objects": []})");
        DataManager::ResetInstanceForTests();
        EventCenter::m_EventDict.clear();
    }
}
BENCHMARK(BM_SoakAllRaces)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
