/*
 * Times the step that moves one follower along a long winding spline. The line is made of marker
 * children under the spline's object, and the follower sits on another child of it. Everything is
 * built before the timed loop, which only advances the follower and sends it back to the start at
 * the end.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngineConfig.h"

namespace {

// One frame of a racer: the follower's movement step on a 200-point winding line, which
// moves and turns its object.
void BM_SplineFollowerStep(benchmark::State& state) {
    Debug::SetQuiet(true);
    TempDir dir;
    Engine engine(TestEngineConfig(dir));
    engine.LoadSceneFromJson(R"({"objects": []})");
    GameObject* lineObj = GameObject::Create("CurvayPlayerCar");
    auto* line = lineObj->AddComponent<Spline>();
    for (int i = 0; i < 200; ++i) {
        GameObject* p = GameObject::Create("marker", lineObj->transform());
        // Markers are 6 apart along z, with sideways swings of 15 and height changes of 2 at
        // different rates, so the line bends in both directions.
        p->transform()->SetLocalPosition({15 * std::sin(i * 0.3f), 2 * std::sin(i * 0.1f), i * 6.0f});
    }
    GameObject* target = GameObject::Create("curvayTarget", lineObj->transform());
    auto* follower = target->AddComponent<SplineFollower>();
    follower->SetSpeed(19);
    const float length = line->Length();
    for (auto _ : state) {
        follower->Advance(1.0f / 60.0f);
        // At speed 19 a step covers about 0.32 units. Returning to 0 keeps the follower moving
        // however many iterations run; otherwise later ones would time a follower at the end of
        // its line.
        if (follower->AbsolutePosition() >= length) follower->SetAbsolutePosition(0);
    }
    benchmark::DoNotOptimize(target->transform()->position());
    state.counters["length_m"] = length;
}
BENCHMARK(BM_SplineFollowerStep)->Unit(benchmark::kNanosecond);

}  // namespace
