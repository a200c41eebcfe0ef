/*
 * Checks how computer opponents wait at obstacles, wreck, respawn and charge. Obstacles talk to a
 * motor through Ai1Stop and Ai1Play broadcasts, which raise and lower its stopNum; the motor
 * drives only while that count is 0, unless it is charging. Load builds the race and finds both
 * motors but leaves gameGo false, so each test decides when the cars may move. Most tests place
 * the first opponent by spline distance and then step until a flag or the body's enabled state
 * changes.
 */
#include "platform/physics/Rigidbody.h"
#include "race/BarrierCycle.h"
#include "race/MotorControllerAi1.h"
#include "race/MotorControllerAi2.h"
#include "race/WheelDriveMy.h"
#include "tests/game/race/RaceTest.h"

namespace {

class OpponentTest : public RaceTest {
protected:
    // Gives the track at least 6 pieces, 600 units, and fills in the tuning only when the caller
    // left it empty. With 10 per second both ways, an opponent reaches its top speed of 15 in 1.5
    // s.
    void Load(TrackOptions track = {}) {
        track.pieces = std::max(track.pieces, 6);
        if (track.aiMotor.empty()) track.aiMotor = R"("MaxSpeed": 15, "accelerated": 10, "deceleration": 10)";
        LoadRace(0, track);
        Step();
        ai1 = Motor<MotorControllerAi1>("Ai1");
        ai2 = Motor<MotorControllerAi2>("Ai2");
    }
    // A race with one fixed part across the first opponent's lane at `z`.
    void LoadWithPartAt(float z) {
        TrackOptions track;
        Obstacle obstacle;
        obstacle.z = z;
        // A part is 3 wide, so at -4 it spans -5.5 to -2.5 and leaves the lanes at 0 and 4 free.
        obstacle.partLanesX = {-4};
        track.obstacles = {obstacle};
        Load(track);
    }
    MotorControllerAi1* ai1 = nullptr;
    MotorControllerAi2* ai2 = nullptr;
};

TEST_F(OpponentTest, HoldsAreCountedAndPhasesDrawn) {
    Load();
    control()->gameGo = true;
    // 30 frames make half a second, and 0.5 s at acceleration 10 gives the speed of 5.
    Step(30);
    EXPECT_NEAR(ai1->ai1Speed, 5, 0.2f);
    EXPECT_TRUE(ai1->isGo);

    // Two obstacles hold it: it waits until both have let it go.
    EventCenter::Broadcast(EventTypeGame::Ai1Stop);
    EventCenter::Broadcast(EventTypeGame::Ai1Stop);
    Step();
    EXPECT_EQ(ai1->stopNum, 2);
    EXPECT_FALSE(ai1->isGo);
    // The two draws take turns: while held, random is -1 and randomBuTing lies in 0 to 99; once
    // released, randomBuTing is -1 and random is drawn.
    EXPECT_EQ(ai1->random, -1);
    EXPECT_GE(ai1->randomBuTing, 0);
    EXPECT_LT(ai1->randomBuTing, 100);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(ai1->ai1Speed, 0);
    EXPECT_FLOAT_EQ(ai1->Speed(), 0);
    EXPECT_EQ(ai2->stopNum, 0) << "the other opponent is not held";

    EventCenter::Broadcast(EventTypeGame::Ai1Play, 0);
    // One release out of two must not move the car, so it gets half a second in which a wrong
    // start would show.
    StepSeconds(0.5);
    EXPECT_EQ(ai1->stopNum, 1);
    EXPECT_FLOAT_EQ(ai1->ai1Speed, 0);
    EventCenter::Broadcast(EventTypeGame::Ai1Play, 0);
    Step();
    EXPECT_EQ(ai1->stopNum, 0);
    EXPECT_TRUE(ai1->isGo);
    EXPECT_GE(ai1->random, 0);
    EXPECT_EQ(ai1->randomBuTing, -1);
    EXPECT_GT(ai1->ai1Speed, 0);

    // A go with nothing outstanding stays at 0; leaving a pass zone resets the draws.
    EventCenter::Broadcast(EventTypeGame::Ai1Play, 0);
    EXPECT_EQ(ai1->stopNum, 0);
    EventCenter::Broadcast(EventTypeGame::Ai1Stop);
    Step();
    // The count is read without a step in between, so the motor has to handle the broadcast at
    // once. The argument -1 also lifts one hold, but clears both draws, where 0 leaves a new one
    // in random.
    EventCenter::Broadcast(EventTypeGame::Ai1Play, -1);
    EXPECT_EQ(ai1->stopNum, 0);
    EXPECT_TRUE(ai1->isGo);
    EXPECT_EQ(ai1->random, -1);
    EXPECT_EQ(ai1->randomBuTing, -1);
}

TEST_F(OpponentTest, StandsStillBeforeTheStart) {
    Load();
    const float at = ai1->AbsolutePosition();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(ai1->AbsolutePosition(), at);
    EXPECT_FLOAT_EQ(ai1->ai1Speed, 0);
}

TEST_F(OpponentTest, WreckedWhileWaitingDrivesOffAfterRespawn) {
    LoadWithPartAt(100);
    control()->gameGo = true;
    EventCenter::Broadcast(EventTypeGame::Ai1Stop);
    EventCenter::Broadcast(EventTypeGame::Ai1Stop);
    WheelDriveMy* body = FindComponent<WheelDriveMy>("Ai1");
    // Pushed into the part while held: the wreck clears the holds.
    ai1->SetAbsolutePosition(99);
    ASSERT_TRUE(StepUntil([&] { return !body->enabled(); }, 2));
    EXPECT_EQ(ai1->stopNum, 0);
    // The body is disabled while wrecked and enabled again by the respawn, which has to come
    // within 1.2 s.
    ASSERT_TRUE(StepUntil([&] { return body->enabled(); }, 1.2));
    EXPECT_LT(ai1->ai1Speed, 1.0f) << "it starts again from standing";
    StepSeconds(1);
    // A hold left over from before the wreck would keep the speed at 0 here.
    EXPECT_GT(ai1->ai1Speed, 5);
}

// The zone a car is wrecked in never sees it leave: the respawn must forget it, or the
// next charge would run on through whatever obstacle comes next.
TEST_F(OpponentTest, AWreckInsideAnObstacleZoneDoesNotStretchTheNextCharge) {
    LoadWithPartAt(100);
    dm().chongFengSpeed = 3;
    dm().chongFengJuLi = 20;
    control()->gameGo = true;
    EventCenter::Broadcast(EventTypeGame::Ai1Stop);
    WheelDriveMy* body = FindComponent<WheelDriveMy>("Ai1");
    // The obstacle zone is 12 deep, from 94 to 106, so the car is inside it when it hits the part.
    ai1->SetAbsolutePosition(99);
    ASSERT_TRUE(StepUntil([&] { return !body->enabled(); }, 2));
    EXPECT_TRUE(dm().isDangerousAi1) << "wrecked inside the zone";
    ASSERT_TRUE(StepUntil([&] { return body->enabled(); }, 1.2));
    EXPECT_FALSE(dm().isDangerousAi1);

    const float from = ai1->AbsolutePosition();
    dm().kaiQiChongFengAi1 = true;
    ASSERT_TRUE(StepUntil([&] { return !dm().kaiQiChongFengAi1; }, 3)) << "the charge never ends";
    // The charge covers 20; the other 5 allow for the frames around its start and end.
    EXPECT_LT(ai1->AbsolutePosition(), from + 25);
}

TEST_F(OpponentTest, ChargeIgnoresHoldsAndPassesClosedObstacles) {
    LoadWithPartAt(120);
    dm().chongFengSpeed = 3;
    dm().chongFengJuLi = 20;
    control()->gameGo = true;
    // The charge would be covered at 120, the middle of the zone from 114 to 126, so only the zone
    // can keep it going after that.
    ai1->SetAbsolutePosition(100);
    dm().kaiQiChongFengAi1 = true;
    EventCenter::Broadcast(EventTypeGame::Ai1Stop);
    WheelDriveMy* body = FindComponent<WheelDriveMy>("Ai1");

    Step();
    // Top speed 15 plus the charge's 3, in spite of the hold just broadcast.
    EXPECT_FLOAT_EQ(ai1->Speed(), 18);
    EXPECT_EQ(ai1->stopNum, 1) << "holds are still counted";
    // The zone around the part starts before the charge's distance is covered and ends after.
    ASSERT_TRUE(StepUntil([&] { return ai1->AbsolutePosition() > 123; }, 3));
    EXPECT_TRUE(body->enabled()) << "no wreck while charging";
    EXPECT_TRUE(dm().isDangerousAi1);
    EXPECT_TRUE(dm().kaiQiChongFengAi1) << "the charge lasts until the zone is left";
    ASSERT_TRUE(StepUntil([&] { return !dm().kaiQiChongFengAi1; }, 3));
    EXPECT_GT(ai1->AbsolutePosition(), 126);
    EXPECT_FALSE(dm().isDangerousAi1);
    EXPECT_FALSE(body->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_FLOAT_EQ(ai1->nowAbsolutePositionAi1, -1);
}

TEST_F(OpponentTest, ObstacleHoldsThenReleasesAtTheWindow) {
    // A whole pass: an opponent behind the player waits in the pass zone for the window.
    TrackOptions track;
    Obstacle obstacle;
    obstacle.z = 100;
    obstacle.animated = true;
    obstacle.cycle = R"("begin1": [0.6], "end1": [0.95], "begin2": [0.6], "end2": [0.95])";
    track.obstacles = {obstacle};
    Load(track);
    auto* barrier = FindComponent<BarrierCycle>("Track/Obstacle0/Barrier");
    control()->gameGo = true;
    EventCounter stop(EventTypeGame::Ai1Stop);
    Motor<MotorControllerMy>("PlayerCar")->SetAbsolutePosition(300);  // far ahead: fair advice
    // The pass zone runs from 78 to 94. Speeding up to 15 and driving there takes about 6 s, so 15
    // s is ample.
    ASSERT_TRUE(StepUntil([&] { return barrier->withinTheScopeOfAI1; }, 15));
    EXPECT_TRUE(barrier->behindAi1);
    // 110 is past the end of the obstacle zone at 106, so getting there with the body enabled
    // means it passed without a wreck.
    ASSERT_TRUE(StepUntil([&] { return ai1->AbsolutePosition() > 110; }, 10));
    EXPECT_GE(stop.count, 1);
    EXPECT_TRUE(FindComponent<WheelDriveMy>("Ai1")->enabled());
    ASSERT_TRUE(StepUntil([&] { return !barrier->withinTheScopeOfAI1; }, 5));
    // Each hold taken at the obstacle has been given back; one left over would stop the car for
    // good.
    EXPECT_EQ(ai1->stopNum, 0);
}

}  // namespace
