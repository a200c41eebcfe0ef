// Car content figures: loading a car template from the assets folder (with its meshes and
// materials, nothing cached yet) and instantiating it; instantiating an already loaded one.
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

struct CarBenchEngine {
    TempDir dir;
    std::unique_ptr<Engine> engine;
    CarBenchEngine() {
        Debug::SetQuiet(true);
        engine = std::make_unique<Engine>(TestEngineConfig(dir));
        engine->LoadSceneFromJson(R"({"objects": [{"name": "Holder"}]})");
    }
};

// The first car a scene shows: template, part meshes, tyre and rim meshes, materials.
void BM_LoadAndInstantiateCarCold(benchmark::State& state) {
    int id = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<CarBenchEngine>();
        Transform* holder = GameObject::Find("Holder")->transform();
        const std::string path = "Car/Car" + std::to_string(id++ % 24);
        state.ResumeTiming();
        auto* prefab = Resources::Load<Prefab>(path);
        GameObject* car = prefab ? Object::Instantiate(prefab, holder) : nullptr;
        benchmark::DoNotOptimize(car);
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndInstantiateCarCold)->Unit(benchmark::kMicrosecond);

// A car the cache already holds (a garage switching back, a scene reload).
void BM_InstantiateCarWarm(benchmark::State& state) {
    CarBenchEngine bench;
    Transform* holder = GameObject::Find("Holder")->transform();
    for (int i = 0; i < 24; ++i) Resources::Load<Prefab>("Car/Car" + std::to_string(i));
    int id = 0;
    for (auto _ : state) {
        auto* prefab = Resources::Load<Prefab>("Car/Car" + std::to_string(id++ % 24));
        GameObject* car = Object::Instantiate(prefab, holder);
        benchmark::DoNotOptimize(car);
        state.PauseTiming();
        Object::Destroy(car);
        bench.engine->StepFrames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateCarWarm)->Unit(benchmark::kMicrosecond);

}  // namespace
