/*
 * Runs the player's motor frame by frame in a loaded race and checks speed, trail, events, sound
 * and checkpoints. Start loads the track, tunes the body and opens gameGo; a test then sets flags
 * on the shared dm() object, steps time, and reads the result from the motor or from those same
 * flags. The motor clears the charge and retreat flags itself when the distance is covered, so
 * several tests wait for a flag to drop. Flags must be set after Start, because its first step
 * clears the shared ones.
 */
#include "audio/MusicControl.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "race/MotorControllerMy.h"
#include "race/WheelDriveMy.h"
#include "tests/game/race/RaceTest.h"

namespace {

class MotorTest : public RaceTest {
protected:
    // A qualifier on a straight 1000-unit track; the player's car tuned as asked.
    void Start(float maxSpeed, float accelerated, float deceleration, const std::string& motorFields = "") {
        TrackOptions track;
        track.pieces = 10;
        track.playerMotor = motorFields;
        LoadRace(0, track);
        Step();  // bodies and controllers start; GameControl clears the shared flags
        body = FindComponent<WheelDriveMy>("PlayerCar");
        motor = Motor<MotorControllerMy>("PlayerCar");
        body->MaxSpeed = maxSpeed;
        body->accelerated = accelerated;
        body->deceleration = deceleration;
        body->UpdateSpeed();
        // Opened last, so the car cannot move before it has its tuning.
        control()->gameGo = true;
    }
    // -1 stands for a missing trail, so it cannot be mistaken for a trail that is present with
    // rate 0.
    float Rate() const { return motor->weiQi ? motor->weiQi->emission.rateOverTime : -1; }
    // False both for a missing object and for an inactive one; only the true case proves that the
    // lines exist.
    bool SpeedLines() const { return motor->suduxian && motor->suduxian->activeSelf(); }

    // Both pointers are null until Start and are looked up again by each Start, so a test that
    // loads twice must not keep older copies.
    WheelDriveMy* body = nullptr;
    MotorControllerMy* motor = nullptr;
};

TEST_F(MotorTest, DriveButtonSpeedTrailAndSpeedLines) {
    Start(19, 2, 3);
    EventCounter qiDong(EventTypeGame::QiDong), shaChe(EventTypeGame::ShaChe);
    ASSERT_TRUE(motor->weiQi) << "the body hands the model's trail to the follower";

    dm().btnMouseDown = true;
    StepSeconds(1);
    EXPECT_NEAR(motor->mySpeed, 2, 0.05f);
    EXPECT_FLOAT_EQ(Rate(), 20);
    EXPECT_TRUE(SpeedLines());
    EXPECT_EQ(qiDong.count, 1);

    // Easing off leaves the standing state: from now on the trail keeps its rate while slowing.
    dm().btnMouseDown = false;
    // 0.2 s at deceleration 3 takes off 0.6, so the car still rolls at about 1.4 and has left the
    // standing state.
    StepSeconds(0.2);
    EXPECT_FALSE(motor->isSpeedMin);
    EXPECT_FALSE(SpeedLines());
    EXPECT_EQ(shaChe.count, 1);
    dm().btnMouseDown = true;

    // From about 1.4 the car needs 17.6 / 2 = 8.8 s to reach 19, so 9.6 s ends on the cap with
    // time to spare.
    StepSeconds(9.6);  // past the cap
    EXPECT_FLOAT_EQ(motor->mySpeed, 19);
    EXPECT_FLOAT_EQ(motor->Speed(), 19);
    EXPECT_TRUE(motor->isSpeedMax);
    EXPECT_FLOAT_EQ(Rate(), 150);

    dm().btnMouseDown = false;
    // One frame is enough for the release to show; the second qiDong came from the press before
    // the long run.
    Step();
    EXPECT_EQ(qiDong.count, 2);
    EXPECT_EQ(shaChe.count, 2);
    EXPECT_FALSE(SpeedLines());
    StepSeconds(1);
    EXPECT_FLOAT_EQ(Rate(), 150) << "slowing from top speed keeps the trail";
    EXPECT_NEAR(motor->mySpeed, 16, 0.1f);

    // Press again before standing: one more start, no lost event.
    dm().btnMouseDown = true;
    Step();
    dm().btnMouseDown = false;
    Step();
    EXPECT_EQ(qiDong.count, 3);
    EXPECT_EQ(shaChe.count, 3);

    // Braking from about 16 at 3 per second takes some 5.3 s. Coming to rest adds no shaChe: the
    // count stays at 3.
    StepSeconds(7);
    EXPECT_FLOAT_EQ(motor->mySpeed, 0);
    EXPECT_TRUE(motor->isSpeedMin);
    EXPECT_FLOAT_EQ(Rate(), 0);
    EXPECT_FALSE(SpeedLines());
    EXPECT_EQ(shaChe.count, 3);
}

TEST_F(MotorTest, NothingMovesBeforeTheStart) {
    Start(19, 2, 3);
    // Start has already opened the race, so it is closed again before any frame runs.
    control()->gameGo = false;
    AudioSource* engineSound = MusicControl::Instance()->car_drive();
    ASSERT_TRUE(engineSound);
    const float volume = engineSound->volume();
    const float distance = motor->AbsolutePosition();
    EventCounter qiDong(EventTypeGame::QiDong);
    dm().btnMouseDown = true;
    StepSeconds(2);
    EXPECT_FLOAT_EQ(motor->AbsolutePosition(), distance);
    EXPECT_FLOAT_EQ(motor->mySpeed, 0);
    EXPECT_EQ(qiDong.count, 0);
    EXPECT_FLOAT_EQ(engineSound->volume(), volume);

    // Once running, the engine sound follows the speed.
    control()->gameGo = true;
    // With the button up the car stands, so one frame must bring the volume to 0, which shows that
    // the motor now writes it.
    dm().btnMouseDown = false;
    Step();
    EXPECT_FLOAT_EQ(engineSound->volume(), 0);
    dm().btnMouseDown = true;
    // Two frames give only a tiny speed, yet full volume is expected: the sound does not scale
    // with speed.
    Step(2);
    EXPECT_TRUE(engineSound->isPlaying());
    EXPECT_FLOAT_EQ(engineSound->volume(), 1);
}

TEST_F(MotorTest, ChargeRunsItsDistanceOutsideObstacleZones) {
    struct Case {
        const char* label;
        bool zoneAtTheEnd;  // still inside an obstacle zone when the distance is covered
    };
    // Start reloads the race on each pass, so nothing from the first case carries over.
    for (const Case& c : {Case{"open road", false}, Case{"inside a zone", true}}) {
        SCOPED_TRACE(c.label);
        Start(19, 2, 3);
        dm().chongFengSpeed = 3;
        dm().chongFengJuLi = 20;
        motor->SetAbsolutePosition(100);
        dm().kaiQiChongFeng = true;
        Rigidbody* rb = body->GetComponent<Rigidbody>();
        // Set by hand so that the check after the charge can show that ending it makes the body
        // dynamic again.
        rb->isKinematic = true;
        Step();
        EXPECT_FLOAT_EQ(motor->Speed(), 22);
        EXPECT_FLOAT_EQ(motor->nowAbsolutePosition, 100);
        EXPECT_FLOAT_EQ(motor->mySpeed, 0) << "the charge leaves the commanded speed alone";

        dm().isDangerous = c.zoneAtTheEnd;
        // The charge began at 100 and runs 20, so it is covered at 120. At 19 + 3 = 22 units per
        // second that takes about 0.9 s, well within the limit of 3.
        ASSERT_TRUE(StepUntil([&] { return motor->AbsolutePosition() > 120; }, 3));
        EXPECT_TRUE(dm().kaiQiChongFeng);
        Step();  // the next frame sees the distance covered
        EXPECT_EQ(dm().kaiQiChongFeng, c.zoneAtTheEnd);
        if (c.zoneAtTheEnd) {
            EXPECT_FLOAT_EQ(motor->Speed(), 22);
            dm().isDangerous = false;
            Step(2);
            EXPECT_FALSE(dm().kaiQiChongFeng);
        }
        EXPECT_FALSE(rb->isKinematic);
        // -1 means that no starting distance is recorded, so the next charge or retreat can take a
        // new one.
        EXPECT_FLOAT_EQ(motor->nowAbsolutePosition, -1);
    }
}

TEST_F(MotorTest, RetreatBacksUpItsDistanceThenTurnsRound) {
    struct Case {
        float from;
        float endsBelow;
    };
    // From 50 the car backs up the full 10 to just under 40. From 8 only 8 units are left, so the
    // retreat has to end near the start of the line, between 0.5 and 1.
    for (const Case& c : {Case{8, 1}, Case{50, 40}}) {
        SCOPED_TRACE(c.from);
        Start(19, 2, 3);
        dm().huDunJuLi = 10;
        // Held all the way through, so the speed of 5 shows that the retreat overrides the drive
        // button.
        dm().btnMouseDown = true;
        motor->SetAbsolutePosition(c.from);
        dm().tuiHui = true;
        // The scene gives the holder two children of its own, ChongCi and HuDun, so the car model
        // added at load is at index 2.
        Transform* model = control()->playerCar->transform()->GetChild(2);
        Step();
        EXPECT_EQ(motor->Direction(), SplineDirection::Backward);
        EXPECT_FLOAT_EQ(motor->Speed(), 5);
        EXPECT_NEAR(model->localEulerAngles().y, 180, 0.01f);

        ASSERT_TRUE(StepUntil([&] { return !dm().tuiHui; }, 4));
        EXPECT_LT(motor->AbsolutePosition(), c.endsBelow);
        EXPECT_GT(motor->AbsolutePosition(), c.endsBelow - 0.5f);
        EXPECT_FLOAT_EQ(motor->nowAbsolutePosition, -1);
        Step();
        EXPECT_EQ(motor->Direction(), SplineDirection::Forward);
        EXPECT_NEAR(model->localEulerAngles().y, 0, 0.01f);
        EXPECT_LT(motor->mySpeed, 0.1f) << "normal driving restarts from standing";
    }
}

TEST_F(MotorTest, CheckpointScanKeepsTheLastPassedPoint) {
    Start(19, 2, 3, R"("points": [30, 80, 150], "pointsY": [1, 2], "pointsCameraID": [4])");
    struct Case {
        float at;
        float points, pointsY;
        int camera;
    };
    // At 20 no point is passed and the defaults stay. At 90 the point 80 gives height 2, while the
    // camera stays 4 from the first point because its list is shorter. At 160 the height list has
    // run out too and keeps 2. Going back to 60 does not undo 150.
    const Case cases[] = {{20, 0, 0.5f, 0}, {90, 80, 2, 4}, {160, 150, 2, 4}, {60, 150, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        motor->SetAbsolutePosition(c.at);
        // Called directly, so no frame passes and the car stays exactly at the distance just set.
        motor->SplineControllerUpdate();
        EXPECT_FLOAT_EQ(motor->nowPoints, c.points);
        EXPECT_FLOAT_EQ(motor->nowPointsY, c.pointsY);
        EXPECT_EQ(motor->nowpointsCameraID, c.camera);
    }
    // A respawn-point trigger may set any distance; the car's height comes with it.
    motor->SetAbsolutePosition(60);
    motor->UpdateResurgencePoints();
    EXPECT_FLOAT_EQ(motor->nowPoints, 60);
    EXPECT_FLOAT_EQ(motor->nowPointsY, Find("PlayerCar")->transform()->position().y);
}

}  // namespace
