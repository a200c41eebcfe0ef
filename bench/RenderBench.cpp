/*
 * Measures whole frames of the GL renderer in a hidden window: a crowded scene, an empty one as
 * the baseline, and a start from nothing up to the first frame. The benchmarks share one fixture,
 * which must be opened before a scene is built or a frame is run. If no window can be had, the
 * benchmark reports an error instead of a figure. The two frame benchmarks run a few frames
 * untimed first, so one-time uploads do not count.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/anim/ParticleSystem.h"
#include "platform/backends/render/GlRenderBackend.h"
#include "platform/backends/render/GlRenderer.h"
#include "platform/backends/render/SdlBackends.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngineConfig.h"

// Frame cost of the GL renderer at the phone's 540 x 960 on llvmpipe: run under Xvfb or
// with no display (SDL's offscreen driver). Each frame ends with glFinish so the time is
// the whole frame, not just the command submission.
namespace {

struct WindowedEngine {
    TempDir dir;
    std::unique_ptr<Engine> engine;
    // Null until Open has attached a window. Frame uses it unchecked, so no frame may be run after
    // Open has returned false.
    GlRenderBackend* gl = nullptr;
    std::vector<std::unique_ptr<Material>> materials;

    // The window is attached to an existing engine, and before the scene loads. False means that
    // either the window or the scene failed. The scene supplies the camera that BuildStressScene
    // relies on.
    bool Open() {
        Debug::SetQuiet(true);
        engine = std::make_unique<Engine>(TestEngineConfig(dir));
        std::string error;
        if (!(gl = AttachHiddenWindow(*engine, 540, 960, error))) return false;
        return engine->LoadSceneFromJson(R"({"objects": [{"name": "Main Camera", "position": [0, 12, -20],
            "rotation": [25, 0, 0], "components": [{"type": "Camera"}]}]})", "bench");
    }

    // 500 renderers over three shapes and ten materials in view, 2,000 live particles, fog.
    void BuildStressScene() {
        RenderSettings::SetFog(true);
        RenderSettings::SetFogStartDistance(30);
        RenderSettings::SetFogEndDistance(120);
        // With the background in the fog's colour, distant objects fade into it instead of
        // standing out as silhouettes.
        Camera::main()->backgroundColor = RenderSettings::fogColor();
        const char* shapes[] = {"box", "cylinder", "wedge"};
        for (int i = 0; i < 10; ++i) {
            float k = 0.1f * static_cast<float>(i);
            materials.push_back(std::make_unique<Material>(std::to_string(i), Color{k, 0.5f, 1 - k, 1}));
        }
        for (int i = 0; i < 500; ++i) {
            GameObject* go = GameObject::Create("Thing");
            // Rows of 20, 25 deep: x runs from -7.6 to 7.6 and z from 4 to 76. Object 45 is in
            // column 5, row 2, at x -3.6, z 10.
            go->transform()->SetLocalPosition({static_cast<float>(i % 20) * 0.8f - 7.6f, 0.5f, static_cast<float>(i / 20) * 3.0f + 4});
            go->transform()->SetLocalEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
            auto* f = go->AddComponent<MeshFilter>();
            // The shape repeats every 3 objects and the material every 10. As these share no
            // factor, all 30 pairings occur, which limits how many objects have both in common.
            f->primitive = shapes[i % 3];
            f->segments = 12;
            go->AddComponent<MeshRenderer>()->material = materials[static_cast<size_t>(i % 10)].get();
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* go = GameObject::Create("Smoke");
            go->transform()->SetLocalPosition({static_cast<float>(i * 8 - 12), 1, 10});
            go->transform()->SetLocalEulerAngles({-60, 0, 0});
            auto* ps = go->AddComponent<ParticleSystem>();
            // The settings come before Emit, which creates the particles. With no emission over
            // time and a lifetime of 1000 s, some 60,000 frames at 1/60 s, the count stays steady
            // while timing; the tiny speed keeps the cloud in view.
            ps->maxParticles = 500;
            ps->startLifetime = 1000;
            ps->startSpeed = 0.001f;
            ps->startSize = 0.5f;
            ps->shapeRadius = 6;
            ps->startColor = Color{1, 1, 1, 0.5f};
            ps->emission.rateOverTime = 0;
            ps->Emit(500);
        }
    }

    // The time step is fixed, so the simulated content does not depend on how fast the machine
    // renders.
    void Frame() {
        engine->Frame(1.0f / 60.0f);
        gl->gl().Finish();
    }
};

void BM_RenderStressFrame(benchmark::State& state) {
    WindowedEngine w;
    if (!w.Open()) {
        state.SkipWithError("no GL window");
        return;
    }
    w.BuildStressScene();
    for (int i = 0; i < 5; ++i) w.Frame();  // uploads and warm caches
    for (auto _ : state) w.Frame();
    const auto& stats = w.gl->gl().stats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["particles"] = stats.particles;
}
BENCHMARK(BM_RenderStressFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RenderEmptyFrame(benchmark::State& state) {
    WindowedEngine w;
    if (!w.Open()) {
        state.SkipWithError("no GL window");
        return;
    }
    // Same warm-up as the stress benchmark, so that the two figures can be compared and their
    // difference read as the cost of the scene's content.
    for (int i = 0; i < 5; ++i) w.Frame();
    for (auto _ : state) w.Frame();
}
BENCHMARK(BM_RenderEmptyFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Engine, window, GL context, shaders and the first presented frame of an empty scene.
void BM_StartupToFirstFrame(benchmark::State& state) {
    // The fixture lives inside the loop so that each iteration starts with no engine, window or
    // context. Its teardown at the end of the body falls within the timed iteration too.
    for (auto _ : state) {
        WindowedEngine w;
        if (!w.Open()) {
            state.SkipWithError("no GL window");
            return;
        }
        w.Frame();
    }
}
// The iteration count is fixed, so the library does not repeat this slow start until its usual
// minimum time is reached.
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
