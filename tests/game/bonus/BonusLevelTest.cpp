/*
 * Drives the bonus scene on small generated tracks and checks how a level loads, moves, pays and
 * ends. A test fills in TrackOptions and loads them, Go() starts play, and Hold() stands in for
 * the player's finger. Contacts come from real driving, or from direct calls to a body's handlers
 * where their order matters. Outcomes are read from the control, bodies and motors, and from
 * counters of ShowPanelAwardEnd, which have to be created before the first contact to see every
 * announcement.
 */
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PlayerPrefs.h"
#include "core/StaticConfig.h"
#include "race/CamFollow.h"
#include "tests/game/bonus/BonusTest.h"

namespace {

// Allows 0.01 per channel and ignores alpha. One step of an 8-bit channel is about 0.004, so
// colours two steps apart (0.008) still match and three steps apart (0.012) do not.
bool Near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
}

class BonusLevelTest : public BonusTest {
protected:
    // The level is loaded without its Canvas here, so gameGo is set by hand, after one frame has
    // run on the freshly loaded scene.
    void Go() {
        Step();
        control()->gameGo = true;
    }
    Collider* Named(const std::string& name) { return FindComponent<Collider>("Track/" + name); }
    // Calls the handler directly with a hand-built collision, so a test can deliver several
    // contacts within one frame and in a known order. The named object has to exist under Track,
    // and the collision lives only for the duration of the call.
    void Hit(WheelDriveMyAward* body, const std::string& name) {
        GameObject* other = Find("Track/" + name);
        Collision c;
        c.collider = other->GetComponent<Collider>();
        c.gameObject = other;
        c.transform = other->transform();
        body->OnCollisionEnter(&c);
    }
    // Takes the last child, so a model added by a reload is found even if an older one were still
    // there; the tests check the child count separately. An empty holder gives null.
    GameObject* Model(int copy) {
        Transform* holder = Find(std::string(BodyName(copy)) + "/Model")->transform();
        return holder->childCount() ? holder->GetChild(holder->childCount() - 1)->gameObject() : nullptr;
    }
};

TEST_F(BonusLevelTest, ThreeCopiesOfTheSelectedCarOnTheTrackOfTheBonusIndex) {
    // Has to be set before loading, because LoadBonus() builds the served path from it: 2 gives
    // "JiangLiLevel/JiangLi2".
    dm().jiangLiLevel = 2;
    dm().selectedCarID = 0;
    LoadBonus();
    Step();
    AwardSceneContor* gc = control();
    EXPECT_EQ(gc->leveAw, 2);
    ASSERT_NE(Find("Track"), nullptr);
    ASSERT_TRUE(gc->playerMessages[0]);
    EXPECT_EQ(gc->playerMessages[0]->type, 3);
    // The name of the track's colour child wins over the #20A040 that the same track carries in
    // its SceneLighting.
    EXPECT_TRUE(Near(RenderSettings::fogColor(), *ColorUtility::Parse("#3366CC")));
    ASSERT_TRUE(gc->mainCameraAw);
    EXPECT_TRUE(Near(gc->mainCameraAw->backgroundColor, *ColorUtility::Parse("#3366CC")));

    const std::string colour = dm().SelectedCarColorName().at(dm().selectedCarColor);
    for (int i = 0; i < 3; ++i) {
        GameObject* model = Model(i);
        ASSERT_NE(model, nullptr) << BodyName(i);
        EXPECT_EQ(Find(std::string(BodyName(i)) + "/Model")->transform()->childCount(), 1) << "the model is the only child";
        Transform* shell = DataManager::FindDeepChild(model, "cheshen");
        ASSERT_NE(shell, nullptr);
        auto* renderer = shell->gameObject()->GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->material);
        EXPECT_EQ(renderer->material->name, colour) << "CarMaterial/" << colour;
        EXPECT_FLOAT_EQ(Motor(i)->MaxSpeed, dm().SelectedCarSpeed(0)) << BodyName(i);
        EXPECT_FLOAT_EQ(Motor(i)->accelerated, dm().SelectedCarAddSpeed(0));
        EXPECT_FLOAT_EQ(Motor(i)->deceleration, dm().SelectedCarSubSpeed());
        // Side by side on their own lines.
        EXPECT_NEAR(Find(BodyName(i))->transform()->position().x, Motor(i)->transform()->position().x, 1e-3f);
    }

    // A garage change during the level reloads all three models and their speeds.
    dm().UnlockNewCar(5);
    dm().selectedCarID = 5;
    // The broadcast triggers the reload, so the new car id has to be in place first. The single
    // child found after the step shows that the old model was replaced and not kept beside the new
    // one.
    EventCenter::Broadcast(EventTypeGame::UpadtePlayerCar);
    Step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Find(std::string(BodyName(i)) + "/Model")->transform()->childCount(), 1);
        EXPECT_EQ(Model(i)->name.rfind("Car5", 0), 0u) << Model(i)->name;
        EXPECT_FLOAT_EQ(Motor(i)->MaxSpeed, dm().SelectedCarSpeed(0));
    }
    EXPECT_EQ(gc->playerMessages[0]->carMessage.carFBXID, 5);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(BonusLevelTest, TrackWithoutItsColourChildTakesTheThemeColour) {
    TrackOptions track;
    // An empty name makes TrackJson() write the "Colour" object without a child. The level then
    // falls back to the SceneLighting fog colour and logs one error, which is why this test counts
    // errors instead of expecting none.
    track.colourName = "";
    LoadBonus(track);
    Step();
    EXPECT_TRUE(Near(RenderSettings::fogColor(), *ColorUtility::Parse("#20A040")));
    EXPECT_TRUE(Near(control()->mainCameraAw->backgroundColor, *ColorUtility::Parse("#20A040")));
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_TRUE(ErrorContains("colour child"));
}

TEST_F(BonusLevelTest, OneHeldPointerDrivesAllThreeAndACrashedCopyStaysBehind) {
    TrackOptions track;
    // Lane 1 runs at x = -3.2 and the block is 2.4 wide, so it spans -4.4 to -2.0 and leaves the
    // lines at 0 and 3.2 free.
    track.barriers = {{1, 40}};
    LoadBonus(track);
    Go();
    StepSeconds(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Motor(i)->AbsolutePosition(), 0) << "nothing moves until the screen is held";
    Hold(true);
    StepSeconds(1.5);
    for (int i = 1; i < 3; ++i) EXPECT_FLOAT_EQ(Motor(i)->mySpeed, Motor(0)->mySpeed);
    EXPECT_GT(Motor(0)->mySpeed, 0);
    EXPECT_FALSE(control()->stopMusic);
    Hold(false);
    const float held = Motor(0)->mySpeed;
    Step(10);
    EXPECT_LT(Motor(0)->mySpeed, held);
    EXPECT_TRUE(control()->stopMusic);
    Hold(true);
    ASSERT_TRUE(StepUntil([&] { return Body(1)->ended; }, 20)) << "the copy on lane 1 meets its block";
    EXPECT_TRUE(Body(1)->crashed);
    EXPECT_TRUE(Find("PlayerCar1/TeXiao")->activeSelf());
    const float stopped = Motor(1)->AbsolutePosition();
    StepSeconds(1.5);
    EXPECT_FALSE(Find("PlayerCar1/TeXiao")->activeSelf()) << "the wreck effect goes after a second";
    EXPECT_FALSE(Body(1)->enabled()) << "a crashed copy is not put back";
    EXPECT_EQ(Motor(1)->AbsolutePosition(), stopped);
    EXPECT_GT(Motor(0)->AbsolutePosition(), stopped + 5) << "the others drive on";
    EXPECT_FALSE(Body(0)->ended);
}

TEST_F(BonusLevelTest, GoldIsPaidAtPickupAndCountedForAllCopies) {
    TrackOptions track;
    // Both coins on lane 2 lie before its block at z = 45, and the other copies pass z = 20 in the
    // same time, so all four are collected before the crash: 4 coins at 5 gold make 20.
    track.coins = {{0, 20}, {1, 20}, {2, 25}, {2, 30}};
    track.barriers = {{2, 45}};
    LoadBonus(track);
    const float before = dm().GetGold();
    Go();
    Hold(true);
    ASSERT_TRUE(StepUntil([&] { return Body(2)->ended; }, 20));
    EXPECT_EQ(control()->awardGold, 4);
    EXPECT_FLOAT_EQ(dm().GetGold(), before + 20) << "5 gold a coin, kept after the crash";
    EXPECT_EQ(Body(0)->goldPickups, 1);
    EXPECT_EQ(Body(1)->goldPickups, 1);
    EXPECT_EQ(Body(2)->goldPickups, 2);
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(Find("Track/Coin" + std::to_string(c))->activeSelf());
}

// However a copy ends, it announces its end exactly once.
TEST_F(BonusLevelTest, EachCopyEndsOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> contacts;  // "finish" or "barrier", delivered in this order in one step
        bool crashed;
    };
    // The first contact decides the result: a later one neither announces a second end nor changes
    // the crashed flag.
    const Case cases[] = {
        {"finish", {"finish"}, false},
        {"barrier", {"barrier"}, true},
        {"finish, then barrier", {"finish", "barrier"}, false},
        {"barrier, then finish", {"barrier", "finish"}, true},
        {"finish twice", {"finish", "finish"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackOptions track;
        // The block only provides an object to hit. No frame runs between the start of play and
        // the contacts, so nobody drives into it.
        track.barriers = {{0, 190}};
        LoadBonus(track);
        Go();
        EventCounter ends(EventTypeGame::ShowPanelAwardEnd);
        WheelDriveMyAward* body = Body(0);
        for (const std::string& contact : c.contacts) {
            if (contact == "finish") body->OnTriggerEnter(Named("Destination"));
            else Hit(body, "Block0");
        }
        EXPECT_EQ(ends.count, 1);
        EXPECT_TRUE(body->ended);
        EXPECT_EQ(body->crashed, c.crashed);
        EXPECT_FALSE(body->enabled());
        EXPECT_FALSE(Motor(0)->enabled());
        if (!c.crashed) {
            EXPECT_TRUE(LogContains("PlayerCar到达了终点"));
        }
        // Without this, the finish line logged in one case could satisfy the log check of the
        // next.
        ClearLogs();
    }
}

TEST_F(BonusLevelTest, ACopyThatCannotGoOnEndsAsCrashed) {
    TrackOptions track;
    track.length = 60;   // the lines end short of any finish
    track.finishZ = -1;
    LoadBonus(track);
    Go();
    EventCounter ends(EventTypeGame::ShowPanelAwardEnd);
    Hold(true);
    ASSERT_TRUE(StepUntil([&] { return Motor(0)->AbsolutePosition() >= 59.9f; }, 20));
    // Checks half a second on either side of the timeout: no end at kStuckSeconds - 0.5, and all
    // three once another second has passed.
    StepSeconds(WheelDriveMyAward::kStuckSeconds - 0.5);
    EXPECT_EQ(ends.count, 0) << "not before the timeout";
    StepSeconds(1);
    EXPECT_EQ(ends.count, 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Body(i)->crashed) << BodyName(i);

    // Standing still because the player lets go is no reason to end.
    LoadBonus(track);
    Go();
    EventCounter idle(EventTypeGame::ShowPanelAwardEnd);
    // The pointer is still held from the first half, so it is released before the first frame in
    // which the level runs.
    Hold(false);
    StepSeconds(WheelDriveMyAward::kStuckSeconds * 3);
    EXPECT_EQ(idle.count, 0);
}

// The camera stays on a copy that is still running.
TEST_F(BonusLevelTest, TheCameraMovesOnFromACopyThatEnded) {
    LoadBonus();
    Go();
    auto* follow = FindComponent<CamFollow>("CameraRig");
    ASSERT_TRUE(follow);
    EXPECT_EQ(follow->player.get(), Find("PlayerCar"));
    // The target is compared right after each call, without a step, so the switch has to happen
    // while the end is being handled. Copy 2 ends next while it is not being followed, which must
    // leave the camera alone.
    Body(0)->Crash();
    EXPECT_EQ(follow->player.get(), Find("PlayerCar1"));
    Body(2)->OnTriggerEnter(Named("Destination"));
    EXPECT_EQ(follow->player.get(), Find("PlayerCar1"));
    Body(1)->Crash();
    EXPECT_EQ(follow->player.get(), Find("PlayerCar1")) << "no copy left: it stays";
}

TEST_F(BonusLevelTest, AllThreeReachTheFinish) {
    LoadBonus();
    Go();
    EventCounter ends(EventTypeGame::ShowPanelAwardEnd);
    Hold(true);
    ASSERT_TRUE(StepUntil([&] { return ends.count == 3; }, 40));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Body(i)->ended && !Body(i)->crashed) << BodyName(i);
        EXPECT_TRUE(LogContains(std::string(BodyName(i)) + "到达了终点"));
    }
    // Keeps the pointer held after the last finish, so a late or repeated announcement would raise
    // the count above 3.
    StepSeconds(2);
    EXPECT_EQ(ends.count, 3);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
