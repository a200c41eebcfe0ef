#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngineConfig.h"

namespace {

std::unique_ptr<Engine> MakeEngine(const TempDir& dir) {
    auto engine = std::make_unique<Engine>(TestEngineConfig(dir));
    engine->LoadSceneFromJson(R"({"objects": []})");
    return engine;
}

// What the race does when its scene starts: load the track template (and its meshes,
// controllers, nested obstacles) from disk, instantiate it as "Track" (the lines are
// assembled while it wakes), and run the first frame, which builds the road colliders.
void BM_LoadRaceTrack(benchmark::State& state) {
    Debug::SetQuiet(true);
    const std::string path = "LevelDesign/Track" + std::to_string(state.range(0));
    TempDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = MakeEngine(dir);
        state.ResumeTiming();
        GameObject* track = Object::Instantiate(Resources::Load<Prefab>(path));
        track->name = "Track";
        engine->StepFrames(1);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
// 223 is among the longest tracks.
BENCHMARK(BM_LoadRaceTrack)->Arg(0)->Arg(120)->Arg(223)->Arg(239)->Unit(benchmark::kMillisecond);

// The same with the template already cached (a retried race).
void BM_InstantiateCachedRaceTrack(benchmark::State& state) {
    Debug::SetQuiet(true);
    const std::string path = "LevelDesign/Track" + std::to_string(state.range(0));
    TempDir dir;
    auto engine = MakeEngine(dir);
    auto* prefab = Resources::Load<Prefab>(path);
    for (auto _ : state) {
        GameObject* track = Object::Instantiate(prefab);
        track->name = "Track";
        engine->StepFrames(1);
        state.PauseTiming();
        engine->LoadSceneFromJson(R"({"objects": []})");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateCachedRaceTrack)->Arg(120)->Arg(239)->Unit(benchmark::kMillisecond);

}  // namespace
