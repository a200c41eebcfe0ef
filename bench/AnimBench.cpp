/*
 * Measures how long one animation tick takes for a scene full of looping obstacles. The controller
 * is parsed from the JSON text and shared by all the animators, and the scene is built before the
 * timed loop, so only Tick is measured. The swing never runs out, since the cycle loops and
 * nothing here sets the parameter that leads to the knock state.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngineConfig.h"

namespace {

// An obstacle's cycle: a swinging arm and a sliding bar, with the knock-off state and its
// parameter waiting beside it.
constexpr const char* kObstacle = R"({
  "parameters": [{"name": "zhuangfei1"}],
  "layers": [{"defaultState": "Cycle", "states": [
    {"name": "Cycle", "clip": {"length": 3, "loop": true, "curves": [
      {"path": "Arm", "property": "localRotation", "interpolation": "smooth",
       "keys": [[0, [0, 0, -70]], [1.5, [0, 0, 70]], [3, [0, 0, -70]]]},
      {"path": "Bar", "property": "localPosition", "keys": [[0, [-4, 1, 0]], [1.5, [4, 1, 0]], [3, [-4, 1, 0]]]}]}},
    {"name": "Knock", "clip": {"length": 1, "loop": false, "curves": [
      {"path": "Arm", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 8, 0]]]}]}}],
    "transitions": [{"from": "Cycle", "to": "Knock", "conditions": [{"parameter": "zhuangfei1"}]}]}]})";

// One frame of a long track: 240 obstacles advanced and posed.
void BM_AnimateObstacles(benchmark::State& state) {
    Debug::SetQuiet(true);
    // Declared before the engine, so it is destroyed after it and the directory outlives its user.
    TempDir dir;
    Engine engine(TestEngineConfig(dir));
    engine.LoadSceneFromJson(R"({"objects": []})");
    std::string error;
    auto ctl = AnimatorController::FromJson(JsonValue::Parse(kObstacle, &error), error);
    auto* controller = static_cast<AnimatorController*>(
        engine.resources().Add(typeid(AnimatorController), "Bench/Obstacle", std::move(ctl)));
    for (int i = 0; i < 240; ++i) {
        GameObject* root = GameObject::Create("Obstacle");
        root->transform()->SetPosition({0, 0, i * 10.0f});
        // The names must match the "path" entries of the clip's curves, or they would have nothing
        // to move.
        GameObject::Create("Arm", root->transform());
        GameObject::Create("Bar", root->transform());
        root->SetActive(false);  // set up, then switched on, as a template is
        auto* animator = root->AddComponent<Animator>();
        animator->controller = controller;
        root->SetActive(true);
        // Start offsets run from 0 to 0.9 in steps of 0.1, with 24 obstacles on each, so they are
        // not all in the same pose.
        animator->Play("Cycle", 0, (i % 10) / 10.0f);
    }
    AnimationSystem& system = AnimationSystem::Of(engine.scene());
    // Each pass is one 1/60 s frame, so 180 passes make one 3 s cycle.
    for (auto _ : state) system.Tick(1.0f / 60.0f);
    // Shown beside the time; it should read 240, one for each obstacle.
    state.counters["animators"] = system.animatorCount();
}
BENCHMARK(BM_AnimateObstacles)->Unit(benchmark::kMicrosecond);

}  // namespace
