#include "audio/MusicControl.h"
#include "core/StaticConfig.h"
#include "dev/PassPlanner.h"
#include "dev/RaceDevEntry.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "race/CamFollow.h"
#include "race/CameraControl.h"
#include "race/MotorControllerMy.h"
#include "race/WheelDriveMy.h"
#include "tests/game/race/RaceTest.h"
#include "thirdsdk/ThirdSdkManager.h"

namespace {

TEST(PassPlannerMaths, TimeToReachUnderBrakeThenHold) {
    const PassPlanner::DriveModel m{20, 10, 5};
    struct Case {
        float x0, v0, release, x, t;
    };
    const Case cases[] = {
        {0, 0, 0, 5, 1},          // 5 = 10 t^2 / 2
        {0, 0, 0, 40, 3},         // 2 s to top speed (20 covered), then 1 s at 20
        {0, 20, 0, 40, 2},
        {0, 20, 1, 17.5f, 1},     // braking: 20 - 2.5
        {0, 10, 4, 10, 2},        // reached while braking, before it stops at 10
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_NEAR(PassPlanner::TimeToReach(m, c.x0, c.v0, c.release, c.x), c.t, 1e-4f) << i;
    }
    // Stops at 10 after 2 s, stands until 4 s, then needs sqrt(2) s more for 10 units.
    EXPECT_NEAR(PassPlanner::TimeToReach(m, 0, 10, 4, 20), 4 + std::sqrt(2.0f), 1e-4f);
    EXPECT_EQ(PassPlanner::TimeToReach(m, 5, 3, 0, 2), 0);
}

TEST(PassPlannerMaths, ClearWindowsAndTheWaitBeforeThem) {
    PassPlanner::Strip s;
    s.begin = {0.8f, 0.0f};  // one window across the cycle's end, given as two
    s.end = {1.0f, 0.3f};
    s.phaseRate = 1;
    s.phaseNow = 0.85f;
    EXPECT_TRUE(PassPlanner::Clear(s, 0, 0.3f, 0.02f)) << "0.83 to 1.17 lies in the joined window";
    EXPECT_FALSE(PassPlanner::Clear(s, 0, 0.5f, 0.02f));
    s.phaseNow = 3.9f;
    EXPECT_TRUE(PassPlanner::Clear(s, 0, 0.2f, 0));

    // A car at full speed 20 units before a strip of 4 that is clear in (0.5, 0.9) of a 1 s
    // cycle: now (phase 0) it would arrive at 1.0, blocked; braking first makes it wait.
    const PassPlanner::DriveModel m{20, 40, 40};
    PassPlanner::Strip gate;
    gate.distanceIn = 20;
    gate.distanceOut = 24;
    gate.begin = {0.5f};
    gate.end = {0.9f};
    gate.phaseRate = 1;
    gate.phaseNow = 0.0f;
    const float release = PassPlanner::PlanRelease(m, 0, 20, gate, nullptr, 0.02f, 1.0f / 60, 4);
    EXPECT_GT(release, 0);
    const float tIn = PassPlanner::TimeToReach(m, 0, 20, release, 20);
    const float tOut = PassPlanner::TimeToReach(m, 0, 20, release, 24);
    EXPECT_TRUE(PassPlanner::Clear(gate, tIn, tOut, 0.02f));
    gate.phaseNow = 0.55f;  // arriving at 1.55: clear at once
    EXPECT_EQ(PassPlanner::PlanRelease(m, 0, 20, gate, nullptr, 0.02f, 1.0f / 60, 4), 0);
    gate.begin.clear();
    gate.end.clear();
    EXPECT_EQ(PassPlanner::PlanRelease(m, 0, 20, gate, nullptr, 0.02f, 1.0f / 60, 4), -1) << "never clear";
}

// A plan is the first trial release that crosses both strips clear, whatever windows the
// planner keeps between its trials: checked against Clear asked afresh for each trial,
// over strips whose phase crosses cycle ends while the trials run.
TEST(PassPlannerMaths, PlanIsTheFirstReleaseClearOfBothStrips) {
    const PassPlanner::DriveModel m{19, 40, 40};
    const float step = 1.0f / 60, margin = 0.02f, horizon = 6;
    struct Case {
        float v0, phaseFirst, rateFirst, phaseSecond, rateSecond;
    };
    const Case cases[] = {
        {19, 0.0f, 1.0f, 0.3f, 0.5f}, {19, 0.95f, 1.3f, 0.1f, 2.0f}, {8, 2.7f, 0.7f, 5.2f, 1.1f},
        {0, 0.4f, 2.5f, 0.9f, 0.25f}, {19, 7.85f, 0.9f, 3.5f, 1.7f}, {19, 0.2f, 0.6f, 0.6f, 0.6f},
        {12, 0.45f, 1.9f, 0.05f, 1.2f}, {19, 0.7f, 0.35f, 0.2f, 0.8f},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        PassPlanner::Strip first, second;
        first.distanceIn = 30;
        first.distanceOut = 33;
        first.begin = {0.6f, 0.0f};  // one window across the cycle's end, given as two
        first.end = {1.0f, 0.3f};
        first.phaseNow = c.phaseFirst;
        first.phaseRate = c.rateFirst;
        second.distanceIn = 38;
        second.distanceOut = 40;
        second.begin = {0.55f, 0.0f};
        second.end = {1.0f, 0.45f};
        second.phaseNow = c.phaseSecond;
        second.phaseRate = c.rateSecond;
        float expected = -1;
        for (float release = 0; release <= horizon && expected < 0; release += step) {
            const auto clear = [&](const PassPlanner::Strip& s) {
                return PassPlanner::Clear(s, PassPlanner::TimeToReach(m, 0, c.v0, release, s.distanceIn),
                                          PassPlanner::TimeToReach(m, 0, c.v0, release, s.distanceOut), margin);
            };
            if (clear(first) && clear(second)) expected = release;
        }
        EXPECT_EQ(PassPlanner::PlanRelease(m, 0, c.v0, first, &second, margin, step, horizon), expected) << i;
    }
}

class DevEntryTest : public RaceTest {
protected:
    // The real race scene on a test track with two gates.
    void ServeTrack(int index) {
        AddCars();
        ServeGateTrack(index);
    }
};

// Through the matching screen, the countdown and the drive button; on a fresh profile
// the first race is also the shield guide's: the bot claims the gift and uses a shield.
TEST_F(DevEntryTest, PerfectBotWinsAWholeRace) {
    dm().propData[0].guide = 0;
    for (int race : {0, 1}) {
        SCOPED_TRACE(race);
        ServeTrack(race);
        EventCounter succeed(EventTypeGame::ShowPanelSucceed);
        RaceDevEntry::Options options;
        options.race = race;
        options.autoplay = true;
        options.maxSeconds = 120;
        RaceRecorder::Outcome outcome;
        ASSERT_TRUE(RaceDevEntry::RunHeadless(engine(), options, outcome));
        EXPECT_TRUE(outcome.decided);
        EXPECT_TRUE(outcome.won) << outcome.Line();
        EXPECT_EQ(succeed.count, 1);
        EXPECT_EQ(outcome.racers[0].place, 1);
        EXPECT_EQ(outcome.racers[0].wrecks, 0) << outcome.Line();
        EXPECT_GT(outcome.racers[0].finishTime, 0);
        EXPECT_EQ(outcome.racers[2].present, race % 2 == 0);
        EXPECT_NE(outcome.Line().find(" won | places player=1"), std::string::npos) << outcome.Line();
        EXPECT_TRUE(PlayerPrefs::HasKey(StaticConfig::Instance().guidePropHuDun)) << "the guide was completed";
        EXPECT_EQ(PlayerPrefs::GetInt(StaticConfig::Key(StaticConfig::Instance().propNumber, 0)), 1) << "two given, one used";
        GameObject* succeedPanel = Find("Canvas/PanelSucceed");
        EXPECT_TRUE(succeedPanel && succeedPanel->activeSelf());
        for (const std::string& e : errors()) ADD_FAILURE() << e;
        ClearLogs();
    }
}

// Shipped tracks and cars, a qualifier and a final from the first, a middle and the last
// band of big levels: the perfect bot wins without a wreck, and no opponent is wrecked
// after the obstacles advised it fairly (their windows must fit the opponent's own lane).
TEST_F(RaceTest, PerfectBotOnShippedRaces) {
    for (int race : {6, 7, 120, 121, 238, 239}) {
        RaceDevEntry::Options options;
        options.race = race;
        options.autoplay = true;
        options.seed = 1 + static_cast<uint64_t>(race);
        options.maxSeconds = 300;
        RaceRecorder::Outcome outcome;
        ASSERT_TRUE(RaceDevEntry::RunHeadless(engine(), options, outcome)) << race;
        const std::string line = outcome.Line();
        EXPECT_TRUE(outcome.decided && outcome.won) << line;
        EXPECT_EQ(outcome.racers[0].wrecks, 0) << line;
        EXPECT_EQ(outcome.racers[1].wrecksFair + outcome.racers[2].wrecksFair, 0) << line;
    }
    for (const std::string& e : errors()) ADD_FAILURE() << e;
}

TEST_F(DevEntryTest, RefusesARaceOutsideTheSequence) {
    RaceDevEntry::Options options;
    options.race = 240;
    RaceRecorder::Outcome outcome;
    EXPECT_FALSE(RaceDevEntry::RunHeadless(engine(), options, outcome));
    EXPECT_TRUE(ErrorContains("--race needs a race index from 0 to 239"));
}

}  // namespace

namespace {

TEST_F(DevEntryTest, SceneZeroCarriesTheRace) {
    ServeTrack(0);
    LoadScene(0);
    Step();
    GameControl* gc = control();
    ASSERT_TRUE(gc);
    const char* bodies[] = {"PlayerCar", "Ai1", "Ai2"};
    GameObject* holders[] = {gc->playerCar, gc->ai1Car, gc->ai2Car};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(bodies[i]);
        GameObject* body = Find(bodies[i]);
        ASSERT_TRUE(body);
        ASSERT_TRUE(holders[i]);
        EXPECT_EQ(holders[i]->transform()->parent(), body->transform()) << "the holder's parent is the car body";
        auto* drive = body->GetComponent<WheelDriveMy>();
        ASSERT_TRUE(drive);
        EXPECT_TRUE(drive->wheelShape && drive->Sphere && drive->teXiao && drive->suduxian);
        EXPECT_NE(drive->suduxian->transform()->parent(), body->transform()) << "speed lines sit in a group";
        EXPECT_EQ(drive->m_Wheels.size(), 4u);
        for (const auto& wheel : drive->m_Wheels) EXPECT_EQ(wheel->transform()->childCount(), 1) << "one wheel shape";
        EXPECT_TRUE(body->GetComponent<Rigidbody>());
        EXPECT_TRUE(body->GetComponent<BoxCollider>());
        EXPECT_TRUE(body->GetComponent<Animator>() && !body->GetComponent<Animator>()->enabled());
        EXPECT_EQ(body->GetComponent<AudioSource>() != nullptr, i > 0) << "the opponents' crash sound";
    }
    EXPECT_EQ(gc->playerCar->transform()->childCount(), 3) << "two fixed children, then the model";
    EXPECT_TRUE(gc->hunDunTeXiao && gc->chongCiTeXiao && gc->chongCiTeXiaoAi1 && gc->chongCiTeXiaoAi2);
    // The player's speeds come from the car table through the body.
    EXPECT_FLOAT_EQ(Motor<MotorControllerMy>("PlayerCar")->MaxSpeed, CarTableItem(dm().carData.at(0).speed, 0));

    auto* cameras = FindComponent<CameraControl>("CameraRig");
    ASSERT_TRUE(cameras);
    ASSERT_EQ(cameras->cMvcam.size(), 7u);
    int active = 0;
    for (const auto& cam : cameras->cMvcam) {
        ASSERT_TRUE(cam && cam->GetComponent<VirtualCamera>());
        active += cam->activeSelf();
    }
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(cameras->cMvcam[3]->activeSelf()) << "the race starts from behind";
    EXPECT_TRUE(FindComponent<CamFollow>("CameraRig"));
    GameObject* rotating = GameObject::Find("rotateFollowTargrt");
    ASSERT_TRUE(rotating);
    ASSERT_GE(rotating->transform()->childCount(), 1);
    EXPECT_TRUE(rotating->transform()->GetChild(0)->gameObject()->GetComponent<VirtualCamera>());
    EXPECT_TRUE(FindComponent<Camera>("Main Camera"));
    EXPECT_TRUE(FindComponent<MusicControl>("MusicControl"));
    EXPECT_TRUE(FindComponent<ThirdSdk::ThirdSdkManager>("ThirdSdkManager"));
    for (const std::string& e : errors()) ADD_FAILURE() << e;
}

}  // namespace
