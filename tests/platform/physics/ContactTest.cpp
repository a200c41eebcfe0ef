#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "tests/support/EngineTest.h"

namespace {

// Writes down every contact callback its object receives.
class ContactLog : public Behaviour {
public:
    std::vector<std::string> events;
    void OnTriggerEnter(Collider* other) override { events.push_back("enter " + Describe(other)); }
    void OnTriggerExit(Collider* other) override { events.push_back("exit " + Describe(other)); }
    void OnCollisionEnter(Collision* c) override { events.push_back("hit " + Describe(c->collider)); }

private:
    static std::string Describe(Collider* c) {
        Transform* parent = c->transform()->parent();
        return c->gameObject()->name + (parent ? "<" + parent->gameObject()->name : "") + "#" + c->gameObject()->tag;
    }
};

using Events = std::vector<std::string>;

class ContactTest : public EngineTest {
protected:
    ContactLog* Log(const std::string& path) {
        GameObject* go = Find(path);
        EXPECT_TRUE(go) << path;
        return go ? go->AddComponent<ContactLog>() : nullptr;
    }
    // Moves a kinematic car along +Z, `perFrame` metres each frame.
    void Drive(GameObject* car, int frames, float perFrame = 0.25f, const std::function<void(int)>& each = {}) {
        for (int i = 0; i < frames; ++i) {
            car->transform()->Translate({0, 0, perFrame});
            Step();
            if (each) each(i);
        }
    }
};

// A car body (kinematic, as while respawning or charging) and an obstacle zone: a trigger
// on a child of a tagged parent, the way track content is built.
constexpr const char* kZoneScene = R"({"objects": [
    {"name": "Obstacle", "tag": "barrierParent", "position": [0, 0, 10], "children": [
        {"name": "Zone", "tag": "zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 2]}]}]},
    {"name": "Car", "components": [{"type": "Rigidbody", "isKinematic": true},
                                   {"type": "BoxCollider", "size": [1, 1, 2]}]}]})";

}  // namespace

TEST_F(ContactTest, TriggerEnterAndExitOnceEachOnBothSides) {
    LoadSceneJson(kZoneScene);
    ContactLog* car = Log("Car");
    ContactLog* zone = Log("Obstacle/Zone");
    Drive(Find("Car"), 100);  // 25 m, right through the zone
    EXPECT_EQ(car->events, (Events{"enter Zone<Obstacle#zone", "exit Zone<Obstacle#zone"}));
    EXPECT_EQ(zone->events, (Events{"enter Car#Untagged", "exit Car#Untagged"}));
}

TEST_F(ContactTest, PhysicsDrivenBodyFallsThroughATriggerAndLandsOnce) {
    LoadSceneJson(R"({"objects": [
        {"name": "Track", "children": [{"name": "Ground", "tag": "road", "position": [0, -0.5, 0],
            "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]},
        {"name": "Gold", "tag": "gold", "position": [0, 3, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 0.5, 4]}]},
        {"name": "Ball", "position": [0, 6, 0], "components": [{"type": "Rigidbody", "mass": 2},
                                                                {"type": "SphereCollider", "radius": 0.5}]}]})");
    ContactLog* ball = Log("Ball");
    ContactLog* ground = Log("Track/Ground");
    StepSeconds(3);
    EXPECT_EQ(ball->events, (Events{"enter Gold#gold", "exit Gold#gold", "hit Ground<Track#road"}));
    EXPECT_EQ(ground->events, (Events{"hit Ball#Untagged"}));
    EXPECT_NEAR(Find("Ball")->transform()->position().y, 0.5f, 0.05f);  // resting on the ground
}

TEST_F(ContactTest, DisabledOrDestroyedCollidersTakePartInNoContact) {
    struct Case {
        const char* name;
        std::function<void(GameObject* zone)> act;
    };
    const Case cases[] = {
        {"zone collider disabled", [](GameObject* z) { z->GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"zone collider destroyed", [](GameObject* z) { Object::Destroy(z->GetComponent<BoxCollider>()); }},
        {"zone object deactivated", [](GameObject* z) { z->SetActive(false); }},
        {"zone parent destroyed", [](GameObject* z) { Object::Destroy(z->transform()->parent()->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadSceneJson(kZoneScene);
        ContactLog* car = Log("Car");
        c.act(Find("Obstacle/Zone"));
        Drive(Find("Car"), 100);
        EXPECT_TRUE(car->events.empty()) << car->events.front();
    }
}

TEST_F(ContactTest, ColliderSwitchedOffInsideSendsNoExitAndReentersWhenBackOn) {
    LoadSceneJson(kZoneScene);
    ContactLog* car = Log("Car");
    GameObject* carObj = Find("Car");
    auto* zone = Find("Obstacle/Zone")->GetComponent<BoxCollider>();
    Drive(carObj, 36);  // the car's front is inside the zone
    ASSERT_EQ(car->events, (Events{"enter Zone<Obstacle#zone"}));
    zone->SetEnabled(false);  // as the shield switches an obstacle part off
    Step(10);
    zone->SetEnabled(true);
    Step(2);
    Drive(carObj, 60);
    EXPECT_EQ(car->events, (Events{"enter Zone<Obstacle#zone", "enter Zone<Obstacle#zone", "exit Zone<Obstacle#zone"}));
}

TEST_F(ContactTest, ColliderDestroyedByAHandlerIsGoneForTheRestOfTheFrame) {
    // The charge destroys the obstacle part it hits inside the collision callback.
    LoadSceneJson(R"({"objects": [
        {"name": "Part", "tag": "barrier", "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
        {"name": "Ball", "position": [0, 2, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}]}]})");
    class Charger : public Behaviour {
    public:
        int hits = 0;
        void OnCollisionEnter(Collision* c) override {
            ++hits;
            Object::Destroy(c->collider);
        }
    };
    auto* charger = Find("Ball")->AddComponent<Charger>();
    StepSeconds(2);
    EXPECT_EQ(charger->hits, 1);
    EXPECT_LT(Find("Ball")->transform()->position().y, -2);  // fell through once the part was gone
}

TEST_F(ContactTest, KinematicBodiesFollowTheGamePhysicsDrivenOnesFall) {
    LoadSceneJson(R"({"objects": [
        {"name": "Held", "position": [0, 5, 0], "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
        {"name": "Free", "position": [5, 5, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
        {"name": "Ground", "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]}]})");
    GameObject* held = Find("Held");
    GameObject* free = Find("Free");
    auto* heldBody = held->GetComponent<Rigidbody>();
    auto* freeBody = free->GetComponent<Rigidbody>();
    ContactLog* heldLog = held->AddComponent<ContactLog>();
    StepSeconds(0.5);
    EXPECT_EQ(held->transform()->position().y, 5);
    EXPECT_LT(free->transform()->position().y, 4.0f);
    EXPECT_LT(freeBody->velocity().y, -3.0f);

    // The game teleports a physics-driven body (a car copying its follower): the fall goes on.
    float vy = freeBody->velocity().y;
    free->transform()->SetPosition({5, 4, 0});
    Step(2);  // at least one physics step
    EXPECT_LT(free->transform()->position().y, 4.0f);
    EXPECT_LT(freeBody->velocity().y, vy);

    // A kinematic body the game lowers into the ground gets no collision callback
    // (kinematic against static), and stays exactly where it is put.
    held->transform()->SetPosition({0, 0.2f, 0});
    Step(5);
    EXPECT_TRUE(heldLog->events.empty());
    EXPECT_EQ(held->transform()->position().y, 0.2f);

    // Made physics-driven again it is pushed out of the ground and then rests on it.
    held->transform()->SetPosition({0, 3, 0});
    heldBody->isKinematic = false;
    StepSeconds(2);
    EXPECT_NEAR(held->transform()->position().y, 1.0f, 0.05f);
    EXPECT_EQ(heldLog->events, (Events{"hit Ground#Untagged"}));
}

TEST_F(ContactTest, KinematicBodyPushesPhysicsDrivenOnes) {
    LoadSceneJson(R"({"objects": [
        {"name": "Ground", "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
        {"name": "Crate", "position": [0, 1, 3], "components": [{"type": "Rigidbody", "mass": 5}, {"type": "BoxCollider"}]},
        {"name": "Hammer", "position": [0, 1, 0], "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]}]})");
    ContactLog* crate = Log("Crate");
    Step(30);
    Drive(Find("Hammer"), 60, 0.1f);
    EXPECT_GT(Find("Crate")->transform()->position().z, 4.5f);
    EXPECT_EQ(crate->events, (Events{"hit Ground#Untagged", "hit Hammer#Untagged"}));
}

TEST_F(ContactTest, ChildCollidersOfABodyAreReportedOnTheirOwnAndToTheBody) {
    // A car body whose shell and nose are child colliders: the nose meets an obstacle part.
    LoadSceneJson(R"({"objects": [
        {"name": "Ground", "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
        {"name": "Part", "tag": "barrier", "position": [0, 1, 2], "components": [{"type": "BoxCollider"}]},
        {"name": "Car", "position": [0, 2.2, 0], "components": [{"type": "Rigidbody", "mass": 10}], "children": [
            {"name": "Shell", "components": [{"type": "BoxCollider", "size": [1, 0.5, 2]}]},
            {"name": "Nose", "position": [0, -0.2, 2], "components": [{"type": "SphereCollider", "radius": 0.3}]}]}]})");
    ContactLog* car = Log("Car");
    ContactLog* part = Log("Part");
    StepSeconds(2);
    ASSERT_FALSE(part->events.empty());
    EXPECT_EQ(part->events.front(), "hit Nose<Car#Untagged");
    EXPECT_EQ(std::count(car->events.begin(), car->events.end(), "hit Part#barrier"), 1);
    RaycastHit hit;
    Vector3 nose = Find("Car/Nose")->transform()->position();
    ASSERT_TRUE(Physics::Raycast(nose + Vector3{0, 3, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Nose");
    EXPECT_EQ(hit.rigidbody, Find("Car")->GetComponent<Rigidbody>());
}

TEST_F(ContactTest, ColliderFollowsItsOwnerWhenItOrAnAncestorIsReparented) {
    LoadSceneJson(kZoneScene);
    Collider* zone = Find("Obstacle/Zone")->GetComponent<Collider>();
    Transform* obstacle = Find("Obstacle")->transform();
    Transform* car = Find("Car")->transform();
    Rigidbody* body = car->GetComponent<Rigidbody>();
    ASSERT_TRUE(zone && body);
    Step();
    EXPECT_EQ(zone->attachedRigidbody(), nullptr);
    struct Move { Transform* who; Transform* under; bool owned; };
    const Move moves[] = {
        {obstacle, car, true},                 // an ancestor moves under the body
        {obstacle, nullptr, false},            // and back out
        {zone->transform(), car, true},        // the collider itself
        {zone->transform(), obstacle, false},
    };
    for (const Move& m : moves) {
        m.who->SetParent(m.under);
        Step();
        EXPECT_EQ(zone->attachedRigidbody(), m.owned ? body : nullptr) << m.who->gameObject()->name;
        Step();  // and it stays so while nothing moves
        EXPECT_EQ(zone->attachedRigidbody(), m.owned ? body : nullptr) << m.who->gameObject()->name;
    }
}

// A turned obstacle zone and a car driving through it square to the zone: the exit comes
// when the boxes themselves part, not when their world-aligned bounds do.
TEST_F(ContactTest, TurnedTriggerReportsItsExitWhenTheBoxesPart) {
    LoadSceneJson(R"({"objects": [
        {"name": "Zone", "rotation": [0, -20, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [12.4, 3, 2.25]}]},
        {"name": "Car", "rotation": [0, -20, 0], "components": [{"type": "Rigidbody", "isKinematic": true},
                                                               {"type": "BoxCollider", "size": [1.8, 1.1, 4]}]}]})");
    GameObject* car = Find("Car");
    Vector3 forward = car->transform()->forward();
    car->transform()->SetPosition(forward * -10.0f);
    ContactLog* log = Log("Car");
    std::vector<float> at;  // distance along the car's way at each event
    for (int i = 0; i < 100; ++i) {
        car->transform()->Translate(forward * 0.2f);
        size_t before = log->events.size();
        Step();
        if (log->events.size() != before) at.push_back(Vector3::Dot(car->transform()->position(), forward));
    }
    ASSERT_EQ(log->events, (Events{"enter Zone#Untagged", "exit Zone#Untagged"}));
    // The boxes touch from -3.125 m to +3.125 m (half lengths 2 + 1.125).
    EXPECT_NEAR(at[0], -3.1f, 0.25f);
    EXPECT_NEAR(at[1], 3.1f + 0.2f, 0.25f);
}

// Collider fields are plain members: the world notices an edit of any of them on the
// next step, whatever the kind, and leaves the other colliders alone.
TEST_F(ContactTest, EditedColliderShapesTakeEffectOnTheNextStep) {
    Mesh road;
    road.vertices = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
    road.triangles = {0, 2, 1, 0, 3, 2};
    Mesh raised = road;
    for (Vector3& v : raised.vertices) v.y = 1;
    struct Case {
        const char* name;
        float x;       // where the collider stands
        float before;  // the height its top meets a ray from above at, before and after the edit
        float after;
        std::function<void(GameObject*)> edit;
    };
    const std::vector<Case> cases = {
        {"box size", 0, 0.5f, 1.5f, [](GameObject* go) { go->GetComponent<BoxCollider>()->size = {1, 3, 1}; }},
        {"box centre", 0, 0.5f, 1.5f, [](GameObject* go) { go->GetComponent<BoxCollider>()->center = {0, 1, 0}; }},
        {"sphere radius", 5, 0.5f, 2, [](GameObject* go) { go->GetComponent<SphereCollider>()->radius = 2; }},
        {"sphere centre", 5, 0.5f, 1, [](GameObject* go) { go->GetComponent<SphereCollider>()->center = {0, 0.5f, 0}; }},
        {"capsule height", 10, 1, 2, [](GameObject* go) { go->GetComponent<CapsuleCollider>()->height = 4; }},
        {"capsule axis", 10, 1, 0.5f, [](GameObject* go) { go->GetComponent<CapsuleCollider>()->direction = 2; }},
        {"mesh swapped", 15, 0, 1, [&](GameObject* go) { go->GetComponent<MeshCollider>()->sharedMesh = &raised; }},
        {"mesh edited", 15, 0, 1,
         [&](GameObject*) {
             for (Vector3& v : road.vertices) v.y = 1;
             road.MarkModified();
         }},
        {"made a trigger", 0, 0.5f, -1, [](GameObject* go) { go->GetComponent<BoxCollider>()->isTrigger = true; }},
    };
    const auto top = [](float x) {
        RaycastHit hit;
        return Physics::Raycast({x, 10, 0}, Vector3::down(), hit, 20) ? 10 - hit.distance : -1.0f;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Vector3& v : road.vertices) v.y = 0;
        LoadSceneJson(R"({"objects": [
            {"name": "Box", "components": [{"type": "BoxCollider"}]},
            {"name": "Sphere", "position": [5, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.5}]},
            {"name": "Capsule", "position": [10, 0, 0], "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 2}]},
            {"name": "Road", "position": [15, 0, 0], "components": [{"type": "MeshCollider"}]}]})");
        Find("Road")->GetComponent<MeshCollider>()->sharedMesh = &road;
        Step(2);
        const float xs[] = {0, 5, 10, 15};
        const float rest[] = {0.5f, 0.5f, 1, 0};
        for (int i = 0; i < 4; ++i) ASSERT_NEAR(top(xs[i]), xs[i] == c.x ? c.before : rest[i], 1e-3f);
        const char* names[] = {"Box", "Sphere", "Capsule", "Road"};
        c.edit(Find(names[static_cast<int>(c.x / 5)]));
        Step();
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(top(xs[i]), xs[i] == c.x ? c.after : rest[i], 1e-3f) << names[i];
    }
    StopEngine();  // before the meshes go
}
