// Engine core figures: update dispatch, scene loading, template instantiation and
// preference commits.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/store/PreferenceStore.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngineConfig.h"

namespace {
// Atomic because the replaced operator new below serves every thread in the program, and
// constant-initialised, so it can already count allocations made while other statics are being
// constructed.
std::atomic<long> g_allocations{0};
}

// Counting every allocation shows whether a steady-state frame allocates. GCC cannot see
// that malloc pairs with this replaced operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    // Failed requests are counted too, since the increment comes first. A request for zero bytes
    // becomes one byte: malloc(0) may return null, which would be taken here for running out of
    // memory.
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Both forms must release with free, because the replaced operator new takes its memory from
// malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The least work a behaviour can do while still having both callbacks. The decay in LateUpdate
// keeps the angle bounded: at speed 1 it levels off near 999, where adding 1 and multiplying by
// 0.999 cancel out.
class Spinner : public Behaviour {
public:
    float angle = 0;
    float speed = 1;
    void Update() override { angle += speed; }
    void LateUpdate() override { angle *= 0.999f; }
};

// The directory is declared before the engine because the engine's configuration is made from it.
// Destruction runs in reverse, so the engine is gone before its directory.
struct BenchEngine {
    TempDir dir;
    Engine engine;
    BenchEngine() : engine(TestEngineConfig(dir)) {}
};

std::string SceneJson(int objects) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",";
        s += R"({"name": "Obj)" + std::to_string(i) + R"(", "position": [1, 2, 3], "rotation": [0, 90, 0],
                "components": [{"type": "Spinner", "speed": 2.5}]})";
    }
    return s + "]}";
}

// Root counts as one of the objects, so the loop starts at 1: 200 gives Root and the children
// Part1 to Part199.
std::string TemplateJson(int objects) {
    std::string s = R"({"name": "Root", "children": [)";
    for (int i = 1; i < objects; ++i) {
        if (i > 1) s += ",";
        s += R"({"name": "Part)" + std::to_string(i) + R"(", "position": [0, 1, 0], "components": [{"type": "Spinner"}]})";
    }
    return s + "]}";
}

void BM_UpdateDispatch(benchmark::State& state) {
    BenchEngine b;
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = GameObject::Create("O");
        for (int k = 0; k < 3; ++k) go->AddComponent<Spinner>();
    }
    b.engine.StepFrames(2);  // Start, list flushes
    // Allocations are counted over ten whole engine frames before the timed loop, so the benchmark
    // library's own bookkeeping stays out of the figure.
    long before = g_allocations;
    b.engine.StepFrames(10);
    long steadyAllocs = g_allocations - before;
    for (auto _ : state) {
        b.engine.scene().Update();
        b.engine.scene().LateUpdate();
    }
    // Seconds per callback: 1,000 objects x 3 behaviours x (Update + LateUpdate).
    state.counters["s_per_callback"] =
        benchmark::Counter(6000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(steadyAllocs) / 10.0;
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

void BM_LoadScene2000(benchmark::State& state) {
    BenchEngine b;
    std::string json = SceneJson(2000);
    for (auto _ : state) benchmark::DoNotOptimize(b.engine.LoadSceneFromJson(json, "bench"));
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

void BM_Instantiate200(benchmark::State& state) {
    BenchEngine b;
    std::string error;
    auto prefab = Prefab::Compile(JsonValue::Parse(TemplateJson(200), &error), "bench");
    int n = 0;
    for (auto _ : state) {
        GameObject* go = Object::Instantiate(prefab.get());
        benchmark::DoNotOptimize(go);
        // Every fiftieth copy an empty scene is loaded with the clock stopped, so at most 50
        // copies of 200 objects pile up, however many iterations run.
        if (++n % 50 == 0) {
            state.PauseTiming();
            b.engine.LoadSceneFromJson(R"({"objects": []})", "empty");
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Instantiate200)->Unit(benchmark::kMicrosecond);

void BM_Prefs1000WritesAndCommit(benchmark::State& state) {
    TempDir dir;
    PreferenceStore store(dir.path() + "/prefs.sqlite");
    int round = 0;
    for (auto _ : state) {
        ++round;
        // Adding the round makes each value differ from the one stored before: key0 is 1 in the
        // first round and 2 in the second, so no write repeats the stored value.
        for (int i = 0; i < 1000; ++i) store.SetInt("key" + std::to_string(i), i + round);
        store.Commit();
    }
}
BENCHMARK(BM_Prefs1000WritesAndCommit)->Unit(benchmark::kMillisecond);

}  // namespace

// The quoted name is what the "type" entries in the generated JSON refer to. Only speed is
// registered as a field, so a scene can set it to 2.5 while angle starts at 0.
REGISTER_COMPONENT(Spinner, "Spinner") { r.Field("speed", &Spinner::speed); }
