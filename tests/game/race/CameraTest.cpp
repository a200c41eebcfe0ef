/*
 * Tests the race cameras and the suspension set-up on small scenes written as JSON. The follow
 * tests move a car and check how the rig closes in on a point carried by it, and how it comes to
 * rest once a finish is broadcast. The switch test sends camera indices over the event bus, and
 * the last test works out spring values by hand. Components take up their start values in the
 * first step, so each test steps once before it reads them.
 */
#include "core/EventCenter.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelCollider.h"
#include "race/CamFollow.h"
#include "race/CameraControl.h"
#include "race/EasySuspension.h"
#include "tests/game/race/RaceTest.h"

namespace {

class CameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventCenter::m_EventDict.clear();
    }
    void TearDown() override {
        // The engine stops first, and the clear then removes any handlers still left on the static
        // bus.
        StopEngine();
        EventCenter::m_EventDict.clear();
        EngineTest::TearDown();
    }
};

TEST_F(CameraTest, FollowCoversItsShareOfTheDistanceAndSnaps) {
    LoadSceneJson(R"({"objects": [
        {"name": "Level", "children": [{"name": "Car", "position": [0, 0, 0]}]},
        {"name": "Point", "position": [0, 3, -6]},
        {"name": "Rig", "position": [0, 3, -16], "components": [
          {"type": "CamFollow", "player": "Level/Car", "obj": "Point", "rotateFollow": true}]}]})");
    Step();
    auto* follow = FindComponent<CamFollow>("Rig");
    Transform* rig = Find("Rig")->transform();
    Transform* car = Find("Level/Car")->transform();
    // The offset is the point minus the rig at the start: (0, 3, -6) less (0, 3, -16).
    EXPECT_EQ(follow->offset, Vector3(0, 0, 10));
    ASSERT_EQ(car->childCount(), 1);
    EXPECT_EQ(car->GetChild(0)->gameObject()->name, "Point") << "the follow point rides on the car, first";

    struct Case {
        float frameTime;
        float share;  // of the remaining distance covered in that frame
    };
    // The share is six times the frame time, capped at 1: 0.02 gives 0.12 and 1/60 gives 0.1,
    // while 0.2 would give 1.2 and lands on the target instead of overshooting.
    for (Case c : {Case{0.02f, 0.12f}, Case{1.0f / 60, 0.1f}, Case{0.2f, 1.0f}}) {
        SCOPED_TRACE(c.frameTime);
        car->SetPosition({0, 0, 100});
        car->SetEulerAngles({0, 30, 0});
        const float before = rig->position().z;
        // Read after the car has moved and turned, because the point is its child and has moved
        // with it.
        const float target = follow->obj->transform()->position().z - follow->offset.z;
        engine().Frame(c.frameTime);
        EXPECT_NEAR(rig->position().z - before, (target - before) * c.share, 1e-3f);
        EXPECT_NEAR(rig->eulerAngles().y, 30, 1e-3f);
        // Puts the rig back so that the next case doesn't start from the distance this one has
        // left.
        rig->SetPosition({0, 3, -16});
    }

    // At a finish the point stays where it was and the camera comes to rest there.
    EventCenter::Broadcast(EventTypeGame::ShowPanelSucceed);
    // The point moves from the car to the car's parent. Driving the car on to 300 below therefore
    // no longer carries it along.
    EXPECT_EQ(follow->obj->transform()->parent(), Find("Level")->transform());
    const Vector3 rest = follow->obj->transform()->position() - follow->offset;
    car->SetPosition({0, 0, 300});
    // At a tenth of the distance per frame, 180 frames leave less than a millionth of it.
    StepSeconds(3);
    EXPECT_NEAR((rig->position() - rest).magnitude(), 0, 0.01f);
}

// The race puts the car on its line before the follow starts: the point is captured over
// the car (not where the scene laid it out) and the rig starts in place, not easing in.
TEST_F(CameraTest, FollowPointIsCapturedOverTheCarWhereverItStands) {
    LoadSceneJson(R"({"objects": [
        {"name": "Car", "position": [3.2, 1.2, 4]},
        {"name": "Point", "position": [0, 2, 0]},
        {"name": "Rig", "position": [0, 1.2, 0], "components": [
          {"type": "CamFollow", "player": "Car", "obj": "Point", "rotateFollow": true}]}]})");
    Step();
    auto* follow = FindComponent<CamFollow>("Rig");
    // Sideways and lengthwise the point takes the car's place, and its height stays at 2. Against
    // the rig's 1.2 that leaves an offset of 0.8 straight up, and the rig starts at the point
    // minus that offset.
    EXPECT_NEAR((follow->offset - Vector3{0, 0.8f, 0}).magnitude(), 0, 1e-4f);
    EXPECT_NEAR((follow->obj->transform()->position() - Vector3{3.2f, 2, 4}).magnitude(), 0, 1e-4f);
    EXPECT_NEAR((Find("Rig")->transform()->position() - Vector3{3.2f, 1.2f, 4}).magnitude(), 0, 1e-4f);
}

TEST_F(CameraTest, SwitchActivatesOneCameraAndHidesTheRotatingOne) {
    std::string cams;
    for (int i = 0; i < 7; ++i) cams += std::string(i ? "," : "") + R"({"name": "Cam)" + std::to_string(i) + "\"}";
    LoadSceneJson(R"({"objects": [{"name": "Cams", "children": [)" + cams + R"(]},
        {"name": "rotateFollowTargrt", "children": [{"name": "Rotating"}]},
        {"name": "Switch", "components": [{"type": "CameraControl", "cMvcam":
          ["Cams/Cam0", "Cams/Cam1", "Cams/Cam2", "Cams/Cam3", "Cams/Cam4", "Cams/Cam5", "Cams/Cam6"]}]}]})");
    Step();
    // The number is an index into the cMvcam list, so 3 is the fourth entry.
    EventCenter::Broadcast(EventTypeGame::SwitchCamera, 3);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Find("Cams/Cam" + std::to_string(i))->activeSelf(), i == 3) << i;
    EXPECT_FALSE(Find("rotateFollowTargrt/Rotating")->activeSelf());
    EventCenter::Broadcast(EventTypeGame::SwitchCamera, 9);  // no such camera: all off, nothing breaks
    EXPECT_FALSE(Find("Cams/Cam3")->activeSelf());
}

TEST_F(CameraTest, SuspensionFromFrequencyAndDamping) {
    LoadSceneJson(R"({"objects": [{"name": "Car", "components": [
        {"type": "Rigidbody", "mass": 400, "centerOfMass": [0, -0.5, 0]}, {"type": "EasySuspension"}],
        "children": [{"name": "Wheel", "position": [0.8, 0.3, 1.2], "components": [
          {"type": "WheelCollider", "radius": 0.4, "suspensionSpring": {"targetPosition": 0.5}}]}]}]})");
    auto* wheel = FindComponent<WheelCollider>("Car/Wheel");
    // Set before the first step, because the suspension is worked out from this mass: here a
    // quarter of the car's 400.
    wheel->SetSprungMass(100);
    Step();
    // The spring is mass times frequency squared, 100 * 10 * 10. The damper is 2 * 0.8 * 10 * 100,
    // which is a damping ratio of 0.8.
    EXPECT_NEAR(wheel->suspensionSpring.spring, 10000, 0.5f);
    EXPECT_NEAR(wheel->suspensionSpring.damper, 1600, 0.05f);
    EXPECT_FLOAT_EQ(wheel->suspensionSpring.targetPosition, 0.5f);
    // The height of the centre of mass over the wheel's lowest point, less 0.03, which comes to
    // -0.43.
    EXPECT_NEAR(wheel->forceAppPointDistance, -0.5f - 0.3f + 0.4f - 0.03f, 1e-4f);
    // The travel is sized so that the spring carries the wheel's share of the weight at the target
    // position of 0.5: 981 / 5000, about 0.196.
    EXPECT_NEAR(wheel->suspensionDistance, 100 * 9.81f / (0.5f * 10000), 1e-4f);
}

}  // namespace
