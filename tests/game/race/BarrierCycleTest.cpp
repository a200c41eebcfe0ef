/*
 * Tests how a barrier tells the opponents to stop or go and how its parts are knocked off. A
 * barrier compares its animation phase with the open windows of each lane and broadcasts a stop or
 * play event when its advice changes. The advice tests set the barrier's public state by hand,
 * place the animator at a chosen phase and count the events. The knock-off tests drive the
 * animator flags and look at which part is still shown.
 */
#include "platform/anim/Animator.h"
#include "race/BarrierCycle.h"
#include "race/BuarrierAnimator.h"
#include "race/WheelDriveMy.h"
#include "tests/game/race/RaceTest.h"

namespace {

TEST(BarrierWindows, OpenStrictlyInsideAnyWindow) {
    const std::vector<float> begin = {0.2f, 0.7f}, end = {0.4f, 0.9f};
    struct Case {
        float f;
        bool open;
    };
    // A phase right on an edge, such as 0.2 or 0.4, counts as closed.
    for (Case c : {Case{0.3f, true}, Case{0.8f, true}, Case{0.2f, false}, Case{0.4f, false}, Case{0.5f, false},
                   Case{0.95f, false}, Case{0.0f, false}}) {
        EXPECT_EQ(BarrierCycle::IsOpen(begin, end, c.f), c.open) << c.f;
    }
}

// Loads one animated barrier whose first lane is open in 0.2 to 0.4 and 0.7 to 0.9, and whose
// second lane is open in 0.5 to 0.6. The times in the tests are chosen against these windows.
class AdviceTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        TrackOptions track;
        Obstacle obstacle;
        obstacle.animated = true;
        obstacle.cycle = R"("begin1": [0.2, 0.7], "end1": [0.4, 0.9], "begin2": [0.5], "end2": [0.6])";
        track.obstacles = {obstacle};
        LoadRace(0, track);
        Step();
        barrier = FindComponent<BarrierCycle>("Track/Obstacle0/Barrier");
        animator = FindComponent<Animator>("Track/Obstacle0");
        // After the bus was cleared by the set-up.
        stop1 = std::make_unique<EventCounter>(EventTypeGame::Ai1Stop);
        go1 = std::make_unique<EventCounter>(EventTypeGame::Ai1Play);
        stop2 = std::make_unique<EventCounter>(EventTypeGame::Ai2Stop);
        go2 = std::make_unique<EventCounter>(EventTypeGame::Ai2Play);
    }
    void TearDown() override {
        // The counters go before the base class takes the race down.
        stop1.reset(), go1.reset(), stop2.reset(), go2.reset();
        RaceTest::TearDown();
    }
    // Advises at normalised time t; returns "stop", "go" or "" for the first opponent.
    std::string AdviseAt(float t) {
        // The counters keep running over the whole test, so only the difference across this one
        // update tells what was sent.
        const int stops = stop1->count, goes = go1->count;
        animator->Play("Cycle", 0, t);
        // Called directly instead of stepping the engine, so that the animation stays at t and
        // isn't moved on by a frame.
        barrier->Update();
        if (stop1->count > stops) return "stop";
        if (go1->count > goes) return "go";
        return "";
    }
    BarrierCycle* barrier = nullptr;
    Animator* animator = nullptr;
    std::unique_ptr<EventCounter> stop1, go1, stop2, go2;
};

// Up to its allowance, an opponent ahead of the player gets the opposite of the right advice. With
// allowance 2, entries 1 and 2 are misjudged and entry 3 is fair. A misjudged blocked lane yields
// "go", which is already the state and so sends nothing; a misjudged clear lane yields "stop".
TEST_F(AdviceTest, MisjudgedEntriesThenFairAdvice) {
    struct Case {
        const char* label;
        bool behind;
        int allowance;
        int entry;
        // Advice while the lane is blocked (f 0.5), then while it is clear (f 3.3: the fourth loop).
        const char* blocked;
        const char* clear;
    };
    const Case cases[] = {
        {"no allowance: the first entry is fair", false, 0, 1, "stop", "go"},
        {"allowance 2, ahead, entry 1", false, 2, 1, "", "stop"},
        {"allowance 2, ahead, entry 2", false, 2, 2, "", "stop"},
        {"allowance 2, ahead, entry 3", false, 2, 3, "stop", "go"},
        {"behind the player: fair whatever the allowance", true, 5, 1, "stop", "go"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        barrier->withinTheScopeOfAI1 = true;
        // Each case starts from "go". The previous case's last advice would otherwise decide
        // whether a change is seen.
        barrier->isMove1 = true;
        barrier->behindAi1 = c.behind;
        barrier->randomAI1 = c.allowance;
        barrier->enterNumberAI1 = c.entry;
        EXPECT_EQ(AdviseAt(0.5f), c.blocked);
        // Only the fraction of the time counts: 3.3 falls at 0.3, inside the first window. 3.35
        // falls in the same window, so the next call finds nothing new to send.
        EXPECT_EQ(AdviseAt(3.3f), c.clear);
        // Advice is only sent on a change.
        EXPECT_EQ(AdviseAt(3.35f), "");
    }
    EXPECT_EQ(go1->last, 0);

    // Outside the zone the advice state returns to "go" without a broadcast.
    barrier->isMove1 = false;
    barrier->withinTheScopeOfAI1 = false;
    EXPECT_EQ(AdviseAt(0.5f), "");
    EXPECT_TRUE(barrier->isMove1);
}

TEST_F(AdviceTest, EachOpponentOnItsOwnLane) {
    barrier->withinTheScopeOfAI1 = barrier->withinTheScopeOfAI2 = true;
    animator->Play("Cycle", 0, 0.55f);  // clear for the second lane only
    barrier->Update();
    EXPECT_EQ(stop1->count, 1);
    // The second lane is clear and its state is already "go", so no event is due.
    EXPECT_EQ(stop2->count, 0);
    EXPECT_TRUE(barrier->isMove2);

    // A wrecked opponent is forgotten by every obstacle, and a disabled body gets no advice.
    EventCenter::Broadcast(EventTypeGame::Ai2Die);
    EXPECT_FALSE(barrier->withinTheScopeOfAI2);
    // Set again by hand, so that the disabled drive is the only thing left to hold the advice
    // back.
    barrier->withinTheScopeOfAI2 = true;
    FindComponent<WheelDriveMy>("Ai2")->SetEnabled(false);
    // Phase 0.1 is blocked on both lanes, so an enabled opponent whose state is "go" would be told
    // to stop.
    animator->Play("Cycle", 0, 0.1f);
    barrier->Update();
    EXPECT_EQ(stop2->count, 0);

    // The same for the first opponent; the second is still advised in that frame.
    FindComponent<WheelDriveMy>("Ai2")->SetEnabled(true);
    FindComponent<WheelDriveMy>("Ai1")->SetEnabled(false);
    // Back to "go" so that a stop would be due. The count staying at 1 then shows that the
    // disabled body was passed over, not that the state was unchanged.
    barrier->isMove1 = true;
    barrier->Update();
    EXPECT_EQ(stop1->count, 1);
    EXPECT_TRUE(barrier->isMove1);
    EXPECT_EQ(stop2->count, 1);
}

TEST_F(AdviceTest, MismatchedWindowsEndTheUpdate) {
    // Two openings but one closing time. The second lane's windows still match, yet the update
    // ends before reaching them.
    barrier->begin1 = {0.1f, 0.5f};
    barrier->end1 = {0.3f};
    barrier->withinTheScopeOfAI1 = barrier->withinTheScopeOfAI2 = true;
    animator->Play("Cycle", 0, 0.1f);
    barrier->Update();
    barrier->Update();
    EXPECT_TRUE(ErrorContains("障碍可以通过设定的时间中 开始的时间与结束的时间数量没有对应"));
    EXPECT_EQ(stop1->count + go1->count + stop2->count + go2->count, 0) << "the second opponent is not advised either";
}

TEST_F(AdviceTest, StartsTheCycleAtItsPhase) {
    TrackOptions track;
    Obstacle obstacle;
    obstacle.animated = true;
    obstacle.cycle = R"("sta": 0.4, "speed": 2)";
    track.obstacles = {obstacle};
    LoadRace(0, track);
    Step();
    // Loading the race again replaced the set-up's scene, so the animator has to be looked up
    // anew; the barrier pointer still belongs to the old one.
    animator = FindComponent<Animator>("Track/Obstacle0");
    EXPECT_FLOAT_EQ(animator->speed, 2);
    // One step at speed 2 adds 2/60 of the one-second cycle, so the phase is about 0.433 rather
    // than 0.4.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f + 2.0f / 60, 1e-3f);
}

TEST_F(RaceTest, KnockOffParameterByRaceKind) {
    for (int leve : {4, 5}) {
        SCOPED_TRACE(leve);
        TrackOptions track;
        // Even races have three racers and use "zhuangfei1"; odd ones have two and use
        // "zhuangfei2". Setting the wrong flag would leave the expected one false.
        track.threeRacers = leve % 2 == 0;
        Obstacle obstacle;
        obstacle.animated = true;
        obstacle.partLanesX = {0};
        track.obstacles = {obstacle};
        LoadRace(leve, track);
        Step();
        auto* barrier = FindComponent<BarrierCycle>("Track/Obstacle0/Barrier");
        auto* animator = FindComponent<Animator>("Track/Obstacle0");
        const char* mine = leve % 2 == 0 ? "zhuangfei1" : "zhuangfei2";
        const char* other = leve % 2 == 0 ? "zhuangfei2" : "zhuangfei1";
        barrier->ZhuangFei();
        EXPECT_TRUE(animator->GetBool(mine));
        EXPECT_FALSE(animator->GetBool(other));
        StepSeconds(0.6);  // the knock-off clip ends with its event
        EXPECT_FALSE(Find("Track/Obstacle0/Part0")->activeSelf());
        EXPECT_FALSE(animator->GetBool(mine));
    }
}

TEST_F(RaceTest, KnockOffHandlersWithoutAPart) {
    TrackOptions track;
    Obstacle obstacle;
    obstacle.animated = true;
    obstacle.partLanesX = {0};
    track.obstacles = {obstacle};
    LoadRace(0, track);
    Step();
    auto* knock = FindComponent<BuarrierAnimator>("Track/Obstacle0");
    auto* animator = FindComponent<Animator>("Track/Obstacle0");
    // With no part to hide, the handler returns before it touches the flag, so the flag set by
    // hand must survive.
    knock->beiZhuangFei2 = nullptr;
    animator->SetBool("zhuangfei2", true);
    knock->BeiZhuangFei2();
    EXPECT_TRUE(animator->GetBool("zhuangfei2")) << "nothing to hide, nothing cleared";
}

}  // namespace
