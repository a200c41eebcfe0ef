// Audio and localisation figures: the per-frame cost of many playing sources, the
// first request of an effect, and reading a localisation file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "audio/MusicControl.h"
#include "data/DataManager.h"
#include "localization/I18N.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngineConfig.h"

namespace {

struct AudioBenchEngine {
    TempDir dir;
    Engine engine;
    AudioBenchEngine() : engine(TestEngineConfig(dir)) {}
};

// Frames with N looping sources under the null device: the audio module's bookkeeping.
void BM_FrameWithPlayingSources(benchmark::State& state) {
    AudioBenchEngine b;
    std::string objects;
    for (int i = 0; i < state.range(0); ++i)
        objects += std::string(i ? "," : "") + R"({"name":"S","components":[{"type":"AudioSource","clip":"Audio/car_drive","loop":true}]})";
    b.engine.LoadSceneFromJson(R"({"objects":[)" + objects + "]}");
    b.engine.StepFrames(2);
    for (auto _ : state) b.engine.StepFrames(1);
    state.counters["sources"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithPlayingSources)->Arg(0)->Arg(64)->Arg(256);

// An effect's first request: template load (cached after the first engine), instantiate, play.
void BM_FirstEffectRequest(benchmark::State& state) {
    AudioBenchEngine b;
    DataManager::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        b.engine.LoadSceneFromJson(R"({"objects":[{"name":"Music","components":[{"type":"MusicControl"}]}]})");
        MusicControl* mc = MusicControl::Instance();
        state.ResumeTiming();
        mc->PlaySound(mc->crash());
    }
}
BENCHMARK(BM_FirstEffectRequest);

void BM_ParseLocalisationFile(benchmark::State& state) {
    std::ifstream in(std::string(LINERACER_SOURCE_DIR) + "/content/Localization/ChineseSimplified.txt");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    for (auto _ : state) benchmark::DoNotOptimize(Script::Localization::I18N::Parse(text, "bench"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLocalisationFile);

}  // namespace
