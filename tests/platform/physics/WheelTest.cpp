#include <gtest/gtest.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Mesh.h"
#include "tests/support/EngineTest.h"

namespace {

// A 1000 kg car on four raycast wheels over a flat road. With the spring's rest point at
// half travel, each wheel carries a quarter of the weight exactly at 0.15 m compression,
// so the body rests with its wheel tops 0.35 + 0.15 m above the road.
constexpr const char* kCarScene = R"({"objects": [
    {"name": "Road", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
    {"name": "Car", "position": [0, 0.8, 0], "components": [
        {"type": "Rigidbody", "mass": 1000, "centerOfMass": [0, 0, 0]},
        {"type": "BoxCollider", "center": [0, 0.4, 0], "size": [1.6, 0.4, 3.6]}],
     "children": [
        {"name": "FL", "position": [-0.8, 0, 1.2], "components": [{"type": "WheelCollider", "radius": 0.35}]},
        {"name": "FR", "position": [0.8, 0, 1.2], "components": [{"type": "WheelCollider", "radius": 0.35}]},
        {"name": "RL", "position": [-0.8, 0, -1.2], "components": [{"type": "WheelCollider", "radius": 0.35}]},
        {"name": "RR", "position": [0.8, 0, -1.2], "components": [{"type": "WheelCollider", "radius": 0.35,
            "suspensionSpring": {"spring": 35000, "damper": 4500, "targetPosition": 0.5}}]}]}]})";

class WheelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadSceneJson(kCarScene);
        car = Find("Car");
        body = car->GetComponent<Rigidbody>();
        for (const char* n : {"FL", "FR", "RL", "RR"}) wheels.push_back(Find(std::string("Car/") + n)->GetComponent<WheelCollider>());
        wheels[0]->ConfigureVehicleSubsteps(5, 12, 15);
        StepSeconds(3);  // settle
    }
    void ForWheels(const std::function<void(WheelCollider*, bool front)>& f) {
        for (size_t i = 0; i < wheels.size(); ++i) f(wheels[i], i < 2);
    }
    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
};

}  // namespace

TEST_F(WheelTest, SuspensionHoldsTheBodyAtTheSpringsRestPoint) {
    EXPECT_NEAR(car->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body->velocity().magnitude(), 0, 0.05f);
    for (WheelCollider* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_NEAR(w->sprungMass(), 250, 1e-3f);
        Vector3 pos;
        Quaternion rot;
        w->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, 0.35f, 0.02f);  // the wheel centre one radius above the road
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, 250 * 9.81f, 250.0f);
        EXPECT_EQ(hit.collider->gameObject()->name, "Road");
    }
}

TEST_F(WheelTest, MotorDrivesBrakeStopsSteerTurns) {
    ForWheels([](WheelCollider* w, bool front) { w->motorTorque = front ? 0 : 400; });
    StepSeconds(2);
    float forward = Vector3::Dot(body->velocity(), car->transform()->forward());
    EXPECT_GT(forward, 2.0f);
    EXPECT_GT(car->transform()->position().z, 1.5f);
    EXPECT_GT(wheels[2]->rpm(), 0);

    ForWheels([](WheelCollider* w, bool) {
        w->motorTorque = 0;
        w->brakeTorque = 3000;
    });
    StepSeconds(3);
    EXPECT_LT(body->velocity().magnitude(), 0.1f);

    ForWheels([](WheelCollider* w, bool front) {
        w->brakeTorque = 0;
        w->motorTorque = front ? 0 : 400;
        w->steerAngle = front ? 20 : 0;
    });
    StepSeconds(2);
    Vector3 heading = car->transform()->forward();
    EXPECT_GT(heading.x, 0.1f);  // a positive steer angle turns right, towards +X
    Vector3 pos;
    Quaternion rot;
    wheels[0]->GetWorldPose(pos, rot);
    EXPECT_GT(Vector3::Dot(rot * Vector3::forward(), car->transform()->right()), 0.2f);  // front wheel steered
}

// A wheel's ray keeps what lies around it between steps: what comes, moves or goes there
// must still be met the step after.
TEST_F(WheelTest, AWheelMeetsWhatComesMovesAndGoesUnderIt) {
    const Vector3 under{-0.8f, 0.01f, 1.2f}, aside{-30, 0.01f, 1.2f};
    GameObject* step = nullptr;
    auto groundOf = [this](size_t wheel) {
        WheelHit hit;
        return wheels[wheel]->GetGroundHit(hit) && hit.collider ? hit.collider->gameObject()->name : std::string("-");
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* front;  // what the front-left wheel stands on after one step
    };
    const Case cases[] = {
        {"a plate laid far aside", [&] {
             step = GameObject::Create("Plate");
             step->transform()->SetPosition(aside);
             step->AddComponent<BoxCollider>()->size = {0.6f, 0.02f, 0.6f};
         }, "Road"},
        {"the plate moved under the wheel", [&] { step->transform()->SetPosition(under); }, "Plate"},
        {"the plate moved away", [&] { step->transform()->SetPosition(aside); }, "Road"},
        {"a second plate laid under the wheel", [&] {
             GameObject* second = GameObject::Create("Second");
             second->transform()->SetPosition(under);
             second->AddComponent<BoxCollider>()->size = {0.6f, 0.01f, 0.6f};
         }, "Second"},
        {"the first plate moved back over it", [&] { step->transform()->SetPosition(under); }, "Plate"},
        {"the plate turned into a trigger", [&] { step->GetComponent<BoxCollider>()->isTrigger = true; }, "Second"},
        {"and back", [&] { step->GetComponent<BoxCollider>()->isTrigger = false; }, "Plate"},
        {"the plate destroyed", [&] { Object::Destroy(step); }, "Second"},
        {"the second plate destroyed", [&] { Object::Destroy(GameObject::Find("Second")); }, "Road"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        StepSeconds(0.05);  // a physics step or two
        EXPECT_EQ(groundOf(0), c.front);
        EXPECT_EQ(groundOf(3), "Road");
    }
}

TEST_F(EngineTest, RoadMeshCarriesABody) {
    // A 20 x 20 m road of two triangles, as the track generator writes road meshes.
    auto road = std::make_unique<Mesh>();
    road->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    road->triangles = {0, 2, 1, 0, 3, 2};
    LoadSceneJson(R"({"objects": [{"name": "Road", "components": [{"type": "MeshCollider"}]},
        {"name": "Ball", "position": [0, 3, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}]}]})");
    Find("Road")->GetComponent<MeshCollider>()->sharedMesh = road.get();
    StepSeconds(2);
    EXPECT_NEAR(Find("Ball")->transform()->position().y, 0.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 5, 3}, Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_EQ(hit.collider->gameObject()->name, "Road");
    StopEngine();  // before the mesh goes
}

// Wheels over a road mesh test only the triangles near them, with the ray test of their
// own: they must meet the ground the world's ray meets there, on every triangle, on
// shared edges and on triangles laid the other way round (their normal still faces the
// wheel), with the road placed and turned away from the origin.
TEST_F(EngineTest, WheelsOnARoadMeshMeetTheGroundTheWorldsRayMeets) {
    // A 24 x 24 m field of 1.5 m quads, pitched and rolled a little per quad, every third
    // quad wound the other way.
    auto road = std::make_unique<Mesh>();
    constexpr int kQuads = 16;
    constexpr float kStep = 1.5f;
    auto height = [](int i, int j) { return 0.04f * static_cast<float>((i * 7 + j * 3) % 5) + 0.01f * static_cast<float>(j); };
    for (int j = 0; j <= kQuads; ++j)
        for (int i = 0; i <= kQuads; ++i)
            road->vertices.push_back({(static_cast<float>(i) - kQuads / 2) * kStep, height(i, j), (static_cast<float>(j) - kQuads / 2) * kStep});
    for (int j = 0; j < kQuads; ++j)
        for (int i = 0; i < kQuads; ++i) {
            const uint32_t a = static_cast<uint32_t>(j * (kQuads + 1) + i), b = a + 1, c = a + kQuads + 1, d = c + 1;
            if ((i + j) % 3 == 0) road->triangles.insert(road->triangles.end(), {a, b, d, a, d, c});
            else road->triangles.insert(road->triangles.end(), {a, d, b, a, c, d});
        }
    LoadSceneJson(R"({"objects": [
        {"name": "Road", "position": [5, -0.2, -3], "rotation": [0, 30, 0], "components": [{"type": "MeshCollider"}]},
        {"name": "Car", "position": [0, 0.3, -9], "rotation": [0, 7, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "center": [0, 0.4, 0], "size": [1.6, 0.4, 3.6]}],
         "children": [
            {"name": "FL", "position": [-0.8, 0, 1.2], "components": [{"type": "WheelCollider", "radius": 0.35}]},
            {"name": "FR", "position": [0.8, 0, 1.2], "components": [{"type": "WheelCollider", "radius": 0.35}]},
            {"name": "RL", "position": [-0.8, 0, -1.2], "components": [{"type": "WheelCollider", "radius": 0.35}]},
            {"name": "RR", "position": [0.8, 0, -1.2], "components": [{"type": "WheelCollider", "radius": 0.35}]}]}]})");
    Find("Road")->GetComponent<MeshCollider>()->sharedMesh = road.get();
    GameObject* car = Find("Car");
    std::vector<WheelCollider*> wheels;
    for (const char* n : {"FL", "FR", "RL", "RR"}) wheels.push_back(Find(std::string("Car/") + n)->GetComponent<WheelCollider>());
    StepSeconds(0.05);  // the first physics steps
    int grounded = 0;
    // Across the field at a slant, 0.37 m a step: the wheels cross quads and edges, and
    // the pieces of road they keep are taken again and again.
    for (int i = 0; i < 40; ++i) {
        car->transform()->Translate({0.05f, 0, 0.37f});
        Step();
        for (WheelCollider* w : wheels) {
            SCOPED_TRACE(w->gameObject()->name + " at step " + std::to_string(i));
            WheelHit hit;
            if (!w->GetGroundHit(hit)) continue;
            ++grounded;
            ASSERT_TRUE(hit.collider);
            EXPECT_EQ(hit.collider->gameObject()->name, "Road");
            RaycastHit world;
            // From just above the ground, below the car's own box.
            ASSERT_TRUE(Physics::Raycast(hit.point + Vector3::up() * 0.1f, Vector3::down(), world, 0.2f));
            EXPECT_EQ(world.collider, hit.collider);
            EXPECT_NEAR(Vector3::Distance(world.point, hit.point), 0, 1e-4f);
            EXPECT_NEAR(Vector3::Distance(world.normal, hit.normal), 0, 1e-4f);
            EXPECT_GT(hit.normal.y, 0.99f);  // faces the wheel, whatever the winding
        }
    }
    EXPECT_EQ(grounded, 160);  // every wheel on the field at every step
    StopEngine();  // before the mesh goes
}
