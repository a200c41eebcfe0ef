/*
 * Puts the car bodies through their trigger and collision handlers and checks what changes in
 * DataManager, the motors, the obstacle and the events sent. Most tests hand a chosen collider
 * straight to a handler, so the result does not depend on how the cars drive; the last two let the
 * player's car reach an obstacle and the finish by itself. Load has to run first, because it
 * builds the scene in which the helpers look up bodies, zones and motors.
 */
#include "platform/anim/Animator.h"
#include "platform/audio/Handheld.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "race/BarrierCycle.h"
#include "race/MotorControllerAi1.h"
#include "race/MotorControllerMy.h"
#include "race/WheelDriveMy.h"
#include "tests/game/race/RaceTest.h"

namespace {

// Trigger volumes far off the road, for handing to the bodies directly.
const char* const kZones = R"(, {"name": "Zones", "position": [500, 0, 0], "children": [
    {"name": "Camera前"}, {"name": "Camera左"}, {"name": "Camera右"}, {"name": "Camera后"},
    {"name": "Camera下"}, {"name": "Camera上"}, {"name": "Camera左下"}, {"name": "Camera旋转跟随"},
    {"name": "jiasudai"}, {"name": "复活点触发器"}, {"name": "Coin", "tag": "gold"},
    {"name": "Danger", "tag": "barrierParent"}, {"name": "Cube_Down", "tag": "barrier"}]},
  {"name": "rotateFollowTargrt", "children": [{"name": "RotatingCamera", "active": false}]})";

class BodyTest : public RaceTest {
protected:
    // Serves the track under its index, makes that index the current race and runs one frame after
    // loading. The index also decides the kind of race: odd ones are loaded as a final, even ones
    // as a qualifier.
    void Load(TrackOptions track = {}, int index = 0) {
        // Shorter tracks are raised to four pieces, so the two pieces asked for by the finish test
        // become four; there finishZ alone keeps the finish near.
        track.pieces = std::max(track.pieces, 4);
        AddCars();
        AddTemplate("LevelDesign/Track" + std::to_string(index), TrackJson(track));
        dm().leve = index;
        dm().jueSai = index % 2 == 1;
        std::string zones = kZones;
        for (const char* name : {"Camera前", "Camera左", "Camera右", "Camera后", "Camera下", "Camera上", "Camera左下",
                                 "Camera旋转跟随", "jiasudai", "复活点触发器", "Coin", "Danger", "Cube_Down"}) {
            // The closing quote belongs to the search text. Without it "Camera左" would also match
            // the start of "Camera左下".
            const std::string plain = "{\"name\": \"" + std::string(name) + "\"";
            const size_t at = zones.find(plain);
            // The first brace after the name closes that same object, because it has no nested
            // braces yet. The collider therefore lands behind an existing tag: Coin keeps "gold"
            // and gains its components after it.
            zones.insert(zones.find('}', at), R"(, "components": [{"type": "BoxCollider", "isTrigger": true}])");
        }
        LoadSceneJson(SceneJson("", zones));
        Step();
    }
    WheelDriveMy* Body(const std::string& name) { return FindComponent<WheelDriveMy>(name); }
    Collider* Zone(const std::string& name) { return FindComponent<BoxCollider>("Zones/" + name); }
    // Calls the handler with a collision made by hand, in which only these three fields are
    // filled. The object needs a Collider of its own, and the outcome then rests on the race flags
    // and on what was hit, not on speed or contact.
    void Hit(WheelDriveMy* body, GameObject* other) {
        Collision c;
        c.collider = other->GetComponent<Collider>();
        c.gameObject = other;
        c.transform = other->transform();
        body->OnCollisionEnter(&c);
    }
    // Both signs are needed. A car that has finished also has its body component disabled, so
    // enabled() alone could not tell a finish from a wreck.
    bool Wrecked(const std::string& name) { return !Body(name)->enabled() && Find(name + "/TeXiao")->activeSelf(); }
};

TEST_F(BodyTest, PlayerZonesCamerasDangerRespawnAndGold) {
    Load();
    WheelDriveMy* player = Body("PlayerCar");
    EventCounter camera(EventTypeGame::SwitchCamera);
    // Listed in the order of the camera numbers, so the loop index is the number the event must
    // carry: entering "Camera后", the fourth name, has to send 3.
    const char* cameras[] = {"Camera前", "Camera左", "Camera右", "Camera后", "Camera下", "Camera上", "Camera左下"};
    for (int i = 0; i < 7; ++i) {
        player->OnTriggerEnter(Zone(cameras[i]));
        EXPECT_EQ(camera.last, i) << cameras[i];
    }
    Body("Ai1")->OnTriggerEnter(Zone("Camera后"));
    EXPECT_EQ(camera.count, 7) << "only the player's car switches cameras";
    player->OnTriggerEnter(Zone("Camera旋转跟随"));
    EXPECT_TRUE(Find("rotateFollowTargrt/RotatingCamera")->activeSelf());

    // The pointer to member lets one loop check a different DataManager flag for each racer.
    struct Danger {
        const char* body;
        bool DataManager::*flag;
    };
    for (Danger d : {Danger{"PlayerCar", &DataManager::isDangerous}, Danger{"Ai1", &DataManager::isDangerousAi1},
                     Danger{"Ai2", &DataManager::isDangerousAi2}}) {
        Body(d.body)->OnTriggerEnter(Zone("Danger"));
        EXPECT_TRUE(dm().*d.flag) << d.body;
        Body(d.body)->OnTriggerExit(Zone("Danger"));
        EXPECT_FALSE(dm().*d.flag) << d.body;
    }

    auto* motor = Motor<MotorControllerMy>("PlayerCar");
    // The respawn trigger stores the motor's position at the moment of entry, so the 42 set here
    // must come back as nowPoints.
    motor->SetAbsolutePosition(42);
    player->OnTriggerEnter(Zone("复活点触发器"));
    EXPECT_FLOAT_EQ(motor->nowPoints, 42);

    const float gold = dm().GetGold();
    Body("Ai1")->OnTriggerEnter(Zone("Coin"));
    EXPECT_FALSE(Find("Zones/Coin")->activeSelf());
    EXPECT_FLOAT_EQ(dm().GetGold(), gold) << "an opponent takes the coin and nobody is paid";
    // The opponent's pickup has hidden the coin, so it must be shown again before the player can
    // take it and be paid 5.
    Find("Zones/Coin")->SetActive(true);
    player->OnTriggerEnter(Zone("Coin"));
    EXPECT_FLOAT_EQ(dm().GetGold(), gold + 5);
    EXPECT_FALSE(Find("Zones/Coin")->activeSelf());

    // A finished or wrecked body ignores every trigger.
    player->SetEnabled(false);
    player->OnTriggerEnter(Zone("Camera前"));
    // Still 7, so the rotating-camera zone entered earlier sent no SwitchCamera either.
    EXPECT_EQ(camera.count, 7);
}

TEST_F(BodyTest, BoostStripStartsTheCharge) {
    Load();
    GameControl* gc = control();
    dm().tuiHui = true;
    Body("PlayerCar")->OnTriggerEnter(Zone("jiasudai"));
    EXPECT_FALSE(dm().kaiQiChongFeng) << "ignored while the car is pushed back";
    EXPECT_FALSE(gc->gameGo);

    dm().tuiHui = false;
    auto* motor = Motor<MotorControllerMy>("PlayerCar");
    // A starting value other than -1, since otherwise the check below could not show that the
    // strip resets it.
    motor->nowAbsolutePosition = 30;
    Body("PlayerCar")->OnTriggerEnter(Zone("jiasudai"));
    EXPECT_TRUE(dm().kaiQiChongFeng);
    EXPECT_TRUE(gc->gameGo);
    EXPECT_TRUE(gc->chongCiTeXiao->activeSelf());
    EXPECT_FLOAT_EQ(motor->nowAbsolutePosition, -1);

    // Cleared again so that the last check proves the opponent's strip sets it too, and is not
    // just seeing what the player's strip left behind.
    gc->gameGo = false;
    Body("Ai2")->OnTriggerEnter(Zone("jiasudai"));
    EXPECT_TRUE(dm().kaiQiChongFengAi2);
    EXPECT_FALSE(dm().kaiQiChongFengAi1);
    EXPECT_TRUE(gc->chongCiTeXiaoAi2->activeSelf());
    EXPECT_TRUE(gc->gameGo);
}

TEST_F(BodyTest, PassZoneEntriesFeedTheObstacle) {
    TrackOptions track;
    track.obstacles = {Obstacle{}};
    // Race 8 makes row 8 of aIData the one whose limits bound the random draws below.
    Load(track, 8);
    auto* barrier = FindComponent<BarrierCycle>("Track/Obstacle0/Barrier");
    Collider* zone = FindComponent<BoxCollider>("Track/Obstacle0/Barrier");
    EventCounter hint(EventTypeGame::ShowJiNengTiShi), ai1Play(EventTypeGame::Ai1Play);

    WheelDriveMy* player = Body("PlayerCar");
    // The first three entries raise the counter, which then stays at 3; entries four and five
    // leave it alone and send one hint each, which makes two.
    for (int entry = 1; entry <= 5; ++entry) player->OnTriggerEnter(zone);
    EXPECT_EQ(barrier->enterNumberplayer, 3);
    EXPECT_EQ(hint.count, 2) << "the fourth and every later entry ask for a power-up";
    EXPECT_TRUE(LogContains("请使用技能"));

    // The misjudgement allowance is drawn once per obstacle, within the race's row.
    const AIData& row = dm().aIData[8];
    WheelDriveMy* ai1 = Body("Ai1");
    auto* ai1Motor = Motor<MotorControllerAi1>("Ai1");
    auto* playerMotor = Motor<MotorControllerMy>("PlayerCar");
    // The player at 50 and the opponent at 60 make behindAi1 false on this entry. The later move
    // to 40 puts the opponent behind and turns it true.
    playerMotor->SetAbsolutePosition(50);
    ai1Motor->SetAbsolutePosition(60);
    ai1->OnTriggerEnter(zone);
    EXPECT_TRUE(barrier->withinTheScopeOfAI1);
    EXPECT_GE(barrier->randomAI1, row.ai1MIN);
    EXPECT_LE(barrier->randomAI1, row.ai1MAX);
    EXPECT_TRUE(LogContains("Ai1随机的不通过次数是" + std::to_string(barrier->randomAI1)));
    EXPECT_EQ(barrier->enterNumberAI1, 1);
    EXPECT_FALSE(barrier->behindAi1);
    // Each opponent has a draw of its own: -1 here shows that the entry of Ai1 has not drawn for
    // Ai2.
    EXPECT_EQ(barrier->randomAI2, -1);

    ai1->OnTriggerExit(zone);
    EXPECT_FALSE(barrier->withinTheScopeOfAI1);
    EXPECT_EQ(ai1Play.last, -1);

    // Re-entries keep the draw; a kinematic (respawning) body is not counted.
    const int drawn = barrier->randomAI1 = 7;
    ai1->GetComponent<Rigidbody>()->isKinematic = true;
    // Even an uncounted entry refreshes behindAi1: with the body kinematic, the count stays 1 and
    // the draw is kept, yet the new position of 40 against 50 is noticed.
    ai1Motor->SetAbsolutePosition(40);
    ai1->OnTriggerEnter(zone);
    EXPECT_EQ(barrier->randomAI1, drawn);
    EXPECT_EQ(barrier->enterNumberAI1, 1);
    EXPECT_TRUE(barrier->behindAi1);
    player->GetComponent<Rigidbody>()->isKinematic = true;
    player->OnTriggerEnter(zone);
    EXPECT_EQ(hint.count, 2);

    Body("Ai2")->OnTriggerEnter(zone);
    EXPECT_GE(barrier->randomAI2, row.ai2MIN);
    EXPECT_LE(barrier->randomAI2, row.ai2MAX);
    EXPECT_EQ(barrier->enterNumberAI2, 1);
}

TEST_F(BodyTest, CollisionStepsInTheirOrder) {
    // The first four flags set the state before the hit and the last five say what must hold after
    // it. powerUpsLeft means that a shield or charge given at the start is still on.
    struct Case {
        const char* label;
        const char* body;
        bool cubeDown, shield, charge, retreating;
        bool wrecked, siWang, tuiHuiAfter, powerUpsLeft, knockedOff;
    };
    // The rows fix the order of precedence. Cube_Down wrecks the player's car whatever it carries,
    // and takes away its shield or charge without sending SiWang. On an ordinary part a charge
    // goes through and stays on, while a shield is used up and turns the hit into a push back. A
    // hit during a push back sends SiWang but does not wreck the car. An opponent's charge saves
    // it without knocking the part off.
    const Case cases[] = {
        {"plain hit", "PlayerCar", false, false, false, false, true, true, false, false, false},
        {"charge through", "PlayerCar", false, false, true, false, false, false, false, true, true},
        {"shield pushes back", "PlayerCar", false, true, false, false, false, false, true, false, false},
        {"hit while pushed back", "PlayerCar", false, false, false, true, false, true, true, false, false},
        {"catch volume", "PlayerCar", true, false, false, false, true, false, false, false, false},
        {"catch volume with a shield", "PlayerCar", true, true, false, false, true, false, false, false, false},
        {"catch volume with a charge", "PlayerCar", true, false, true, false, true, false, false, false, false},
        {"opponent", "Ai1", false, false, false, false, true, false, false, false, false},
        {"opponent with its charge", "Ai1", false, false, true, false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row gets a newly loaded scene, because a wreck leaves the body disabled and a
        // knock-off leaves the part without its collider.
        TrackOptions track;
        Obstacle obstacle;
        obstacle.partLanesX = {0};
        obstacle.animated = true;
        track.obstacles = {obstacle};
        Load(track);
        const bool player = std::string(c.body) == "PlayerCar";
        dm().kaiQiHuDun = c.shield;
        (player ? dm().kaiQiChongFeng : dm().kaiQiChongFengAi1) = c.charge;
        dm().tuiHui = c.retreating;
        EventCounter siWang(EventTypeGame::SiWang), aiDie(EventTypeGame::Ai1Die);
        GameObject* part = c.cubeDown ? Find("Zones/Cube_Down") : Find("Track/Obstacle0/Part0");
        Collider* partCollider = part->GetComponent<Collider>();
        Rigidbody* rb = Find(c.body)->GetComponent<Rigidbody>();

        // The counter is static and not tied to this scene, so only the difference across the hit
        // counts.
        const int vibrations = Handheld::vibrationCount();

        Hit(Body(c.body), part);

        EXPECT_EQ(Wrecked(c.body), c.wrecked);
        EXPECT_EQ(siWang.count, c.siWang ? 1 : 0);
        EXPECT_EQ(Handheld::vibrationCount() - vibrations, c.siWang ? 1 : 0) << "the crash feedback goes with SiWang";
        EXPECT_EQ(aiDie.count, !player && c.wrecked ? 1 : 0);
        EXPECT_EQ(dm().tuiHui, c.tuiHuiAfter);
        EXPECT_EQ(dm().kaiQiHuDun, c.powerUpsLeft && c.shield);
        EXPECT_EQ(player ? dm().kaiQiChongFeng : dm().kaiQiChongFengAi1, c.powerUpsLeft && c.charge);
        // Only the collider is marked for destruction. The part itself stays alive, since its
        // animation still has to play before it is hidden.
        EXPECT_EQ(partCollider->isDestroyPending(), c.knockedOff);
        auto* animator = FindComponent<Animator>("Track/Obstacle0");
        EXPECT_EQ(animator->GetBool("zhuangfei1"), c.knockedOff);
        if (c.wrecked) {
            EXPECT_FLOAT_EQ(rb->angularDrag, 0.01f);
            EXPECT_TRUE(control()->stopMusic);
            EXPECT_FALSE(Motor<MotorControllerMy>(c.body)->enabled());
        }
        if (c.knockedOff) {
            EXPECT_TRUE(rb->isKinematic);
            Step();  // the physics step releases the body
            EXPECT_FALSE(rb->isKinematic);
            StepSeconds(0.6);  // the knock-off animation ends and hides the part
            EXPECT_FALSE(part->activeSelf());
            EXPECT_FALSE(animator->GetBool("zhuangfei1"));
        }
        if (c.label == std::string("shield pushes back")) {
            EXPECT_TRUE(rb->isKinematic);
            EXPECT_FALSE(partCollider->enabled());
            EXPECT_FALSE(control()->hunDunTeXiao->activeSelf());
            // There are two separate delays: the body must be free again within 0.3 s, while the
            // part's collider has until about 1.3 s after the hit. These are upper limits, not
            // exact times.
            StepSeconds(0.3);
            EXPECT_FALSE(rb->isKinematic);
            StepSeconds(1);
            EXPECT_TRUE(partCollider->enabled());
        }
    }
}

TEST_F(BodyTest, WalkToTheObstacleRootIsBounded) {
    // A part eleven levels below anything tagged "barrierParent".
    std::string deep = R"({"name": "Loose", "position": [0, 0, 300], "children": [)";
    for (int i = 0; i < 10; ++i) deep += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    deep += R"({"name": "Part", "tag": "barrier", "components": [{"type": "BoxCollider"}]})";
    // Closes the ten L objects; the line after the loop closes Loose, so the brackets balance at
    // eleven.
    for (int i = 0; i < 10; ++i) deep += "]}";
    deep += "]}";
    TrackOptions track;
    track.extraObjects = ", " + deep;
    Load(track);
    // With a charge on, the hit has to find the obstacle's root to knock the part off. When the
    // bounded walk gives up, the error is logged, the charge is kept and the car is not wrecked.
    dm().kaiQiChongFeng = true;
    Transform* part = Find("Track/Loose")->transform();
    while (part->childCount() > 0) part = part->GetChild(0);
    Hit(Body("PlayerCar"), part->gameObject());
    EXPECT_TRUE(ErrorContains("请检查障碍物最外层标签是否正确"));
    EXPECT_TRUE(dm().kaiQiChongFeng);
    EXPECT_FALSE(Wrecked("PlayerCar"));
}

TEST_F(BodyTest, WreckedCarRespawnsAtItsCheckpoint) {
    TrackOptions track;
    // The three lists belong together by index: the checkpoint at 50 goes with camera 3, which is
    // the number the respawn must send.
    track.playerMotor = R"("points": [50], "pointsY": [2], "pointsCameraID": [3])";
    Obstacle obstacle;
    obstacle.z = 100;
    obstacle.partLanesX = {0};
    track.obstacles = {obstacle};
    Load(track);
    // The car drives by itself from here on: the race is marked as running and the button is held
    // down for the whole test.
    control()->gameGo = true;
    dm().btnMouseDown = true;
    auto* motor = Motor<MotorControllerMy>("PlayerCar");
    EventCounter camera(EventTypeGame::SwitchCamera), siWang(EventTypeGame::SiWang);

    // StepUntil turns the limit into frames, 20 * 60 = 1200, and stops at the first one in which
    // the car is wrecked.
    ASSERT_TRUE(StepUntil([&] { return Wrecked("PlayerCar"); }, 20)) << "the car drives into the part";
    EXPECT_EQ(siWang.count, 1);
    EXPECT_FLOAT_EQ(motor->nowPoints, 50);
    EXPECT_TRUE(Find("PlayerCar/Sphere")->activeSelf());

    // Brackets the length of the wreck: it must still last after 0.95 s and be over within six
    // more frames, so the respawn falls about one second after the crash.
    StepSeconds(0.95);
    EXPECT_TRUE(Wrecked("PlayerCar"));
    ASSERT_TRUE(StepUntil([&] { return !Wrecked("PlayerCar"); }, 0.1));
    EXPECT_TRUE(motor->enabled());
    EXPECT_EQ(camera.last, 3);
    EXPECT_TRUE(Find("PlayerCar")->GetComponent<Rigidbody>()->isKinematic);
    // The limit is 51 and not exactly 50, which leaves room for a little movement in the frame of
    // the respawn.
    EXPECT_LT(motor->AbsolutePosition(), 51) << "the follower restarts at the checkpoint";
    EXPECT_LT(motor->mySpeed, 1.0f);
    StepSeconds(0.3);
    EXPECT_FALSE(Find("PlayerCar")->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_NEAR(Find("PlayerCar")->transform()->position().z, motor->transform()->position().z, 0.5f);
    // A wreck lowers the angular drag to 0.01, as the collision test checks, so the respawn has to
    // bring it back to 10.
    EXPECT_FLOAT_EQ(Find("PlayerCar")->GetComponent<Rigidbody>()->angularDrag, 10);
}

TEST_F(BodyTest, FinishHandsTheRacerToTheRanking) {
    TrackOptions track;
    track.pieces = 2;
    // Moves the finish to 60 instead of 10 before the end of the track, which keeps the drive
    // short.
    track.finishZ = 60;
    Load(track);
    EventCounter succeed(EventTypeGame::ShowPanelSucceed), qiDong(EventTypeGame::QiDong);
    control()->gameGo = true;
    dm().btnMouseDown = true;
    ASSERT_TRUE(StepUntil([&] { return succeed.count > 0; }, 20));
    EXPECT_FALSE(Body("PlayerCar")->enabled());
    EXPECT_FALSE(Motor<MotorControllerMy>("PlayerCar")->enabled());
    EXPECT_TRUE(Find("PlayerCar")->GetComponent<Rigidbody>()->isKinematic);
    // The two lists count differently: the player is entry 0 of playerMessages, but the first
    // place in the ranking is entry 1.
    EXPECT_EQ(control()->rankingMassage[1], control()->playerMessages[0]);
    EXPECT_GE(qiDong.count, 2) << "the start and the finish";
}

}  // namespace
