/*
 * Times one fixed 0.02 s physics step of a synthetic race scene. The scene is built once in code:
 * a generated road mesh, cars with wheel colliders, and obstacles with moving parts and triggers.
 * It is then stepped until the cars have settled. Each timed iteration first writes new poses for
 * the parts and cars and then steps the world, so the figure covers both moving the objects and
 * simulating them.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Mesh.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngineConfig.h"

namespace {

EngineConfig BenchConfig(const TempDir& dir) { return TestEngineConfig(dir); }

// A gently rolling road of 100 x 100 quads: 20,000 triangles over 200 x 200 m.
std::unique_ptr<Mesh> MakeRoad() {
    auto mesh = std::make_unique<Mesh>();
    const int n = 100;
    // The bounds are inclusive because 100 quads need 101 vertices a side, 10,201 in all.
    // Positions run from -100 to 100 on both axes.
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            mesh->vertices.push_back({x * 2.0f - 100, 0.3f * std::sin(x * 0.2f) * std::cos(z * 0.15f), z * 2.0f - 100});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // A row holds n + 1 vertices, so i + n + 1 is the vertex one row further on. For z =
            // 1, x = 0, i is 101 and the triangles are 101, 202, 102 and 102, 202, 203: they share
            // a diagonal and wind the same way.
            uint32_t i = z * (n + 1) + x;
            mesh->triangles.insert(mesh->triangles.end(), {i, i + n + 1, i + 1, i + 1, i + n + 1, i + n + 2});
        }
    return mesh;
}

// One race's physics: 3 cars on 4 wheel colliders each, whose poses the game sets every
// frame from their followers, 40 obstacle parts moving through the road, 20 trigger
// zones, and the road mesh.
void BM_PhysicsRaceStep(benchmark::State& state) {
    Debug::SetQuiet(true);
    TempDir dir;
    Engine engine(BenchConfig(dir));
    engine.LoadSceneFromJson(R"({"objects": []})");
    auto road = MakeRoad();
    GameObject* roadObj = GameObject::Create("Road");
    roadObj->AddComponent<MeshCollider>()->sharedMesh = road.get();

    std::vector<GameObject*> cars;
    for (int c = 0; c < 3; ++c) {
        GameObject* car = GameObject::Create("Car");
        car->transform()->SetPosition({c * 4.0f - 4, 0.8f, -80});
        auto* rb = car->AddComponent<Rigidbody>();
        rb->mass = 1000;
        rb->centerOfMass = {0, -0.5f, 0};
        car->AddComponent<BoxCollider>()->size = {1.6f, 0.5f, 3.6f};
        for (int w = 0; w < 4; ++w) {
            GameObject* wheel = GameObject::Create("Wheel", car->transform());
            // Bit 0 of w picks the side and w < 2 picks the axle: wheels 0 and 1 sit at z 1.2,
            // ahead in the direction the cars are moved, and 2 and 3 at -1.2.
            wheel->transform()->SetLocalPosition({w % 2 ? 0.8f : -0.8f, -0.1f, w < 2 ? 1.2f : -1.2f});
            wheel->AddComponent<WheelCollider>()->radius = 0.35f;
        }
        cars.push_back(car);
    }
    std::vector<Transform*> parts;
    for (int i = 0; i < 40; ++i) {
        GameObject* obstacle = GameObject::Create("Obstacle");
        obstacle->tag = "barrierParent";
        // Five columns from x -16 to 16 and, by integer division, eight rows from z -70 to 70.
        // Obstacle 7 is in column 2, row 1, at (0, 1, -50).
        obstacle->transform()->SetPosition({(i % 5) * 8.0f - 16, 1, (i / 5) * 20.0f - 70});
        GameObject* part = GameObject::Create("Part", obstacle->transform());
        part->tag = "barrier";
        part->AddComponent<BoxCollider>()->size = {2, 2, 0.5f};
        parts.push_back(part->transform());
        // Every second obstacle gets a zone, which makes 20. The zone hangs on the obstacle and
        // not on the part, so it stays put while the part swings.
        if (i % 2 == 0) {
            GameObject* zone = GameObject::Create("Barrier", obstacle->transform());
            auto* trigger = zone->AddComponent<BoxCollider>();
            trigger->isTrigger = true;
            trigger->size = {12, 4, 6};
        }
    }
    PhysicsWorld& world = PhysicsWorld::Of(engine.scene());
    // Two simulated seconds pass untimed, so the cars' drop from their starting height is not part
    // of the figure.
    for (int i = 0; i < 100; ++i) world.Step(0.02f);  // settle on the road

    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        // Each part swings up to 6 m to either side of its obstacle. Using the index as phase
        // keeps the parts from moving in step.
        for (size_t i = 0; i < parts.size(); ++i)
            parts[i]->SetLocalPosition({6 * std::sin(t * 2 + static_cast<float>(i)), 0, 0});
        for (size_t c = 0; c < cars.size(); ++c) {
            Transform* ct = cars[c]->transform();
            Vector3 p = ct->position();
            // 0.3 m a step is 15 m/s. Past z = 80 a car goes back to -80, so it stays on the road
            // for any number of iterations. Its x and y are kept as the simulation left them.
            float z = p.z + 0.3f > 80 ? -80 : p.z + 0.3f;
            ct->SetPosition({p.x, p.y, z});
        }
        world.Step(0.02f);
    }
    state.counters["bodies"] = world.bodyCount();
    state.counters["colliders"] = world.colliderCount();
}
BENCHMARK(BM_PhysicsRaceStep)->Unit(benchmark::kMicrosecond);

}  // namespace
