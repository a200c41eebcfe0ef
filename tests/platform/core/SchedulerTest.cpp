/*
 * Starts delayed calls, coroutines and fixed-step counters on fresh objects, advances the engine's
 * clock, and checks what has run and what was dropped. The small behaviour here counts its
 * callbacks and logs when its routines resume, so a test reads its results from those members
 * after stepping. Two tests also change the time scale to tell scaled waits from real-time ones.
 */
#include <gtest/gtest.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

namespace {

class Ticker : public Behaviour {
public:
    int pings = 0, pongs = 0;
    std::vector<float> routineTimes;
    void Ping() { ++pings; }
    void Pong() { ++pongs; }
    Coroutine WaitTwice(float seconds) {
        co_await WaitForSeconds(seconds);
        routineTimes.push_back(Time::time());
        co_await WaitForSeconds(seconds);
        routineTimes.push_back(Time::time());
    }
    // Logs -1 instead of a time, so its entry can't be mistaken for one from WaitTwice.
    Coroutine Realtime() {
        co_await WaitForSecondsRealtime(0.5);
        routineTimes.push_back(-1);
    }
};

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, InvokeAndRepeatingAndCancelByMethod) {
    auto* t = GameObject::Create("T")->AddComponent<Ticker>();
    t->Invoke(&Ticker::Ping, 0.5f);
    t->InvokeRepeating(&Ticker::Pong, 0.1f, 0.25f);
    EXPECT_TRUE(t->IsInvoking(&Ticker::Ping));
    // At 0.45 s Ping is not yet due, while Pong has run at 0.1 and 0.35. The next step ends at
    // 0.55, past Ping's 0.5 but short of Pong's third call at 0.6.
    StepSeconds(0.45);
    EXPECT_EQ(t->pings, 0);
    StepSeconds(0.1);
    EXPECT_EQ(t->pings, 1);
    EXPECT_FALSE(t->IsInvoking(&Ticker::Ping));
    EXPECT_EQ(t->pongs, 2);  // at 0.1 and 0.35
    t->CancelInvoke(&Ticker::Pong);
    StepSeconds(1);
    EXPECT_EQ(t->pongs, 2);
    t->Invoke(&Ticker::Ping, 0.1f);
    t->Invoke(&Ticker::Pong, 0.1f);
    t->CancelInvoke();
    EXPECT_FALSE(t->IsInvoking());
}

TEST_F(SchedulerTest, InvokesDieWithTheirBehaviour) {
    GameObject* go = GameObject::Create("T");
    auto* t = go->AddComponent<Ticker>();
    t->Invoke(&Ticker::Ping, 0.2f);
    Object::Destroy(go);
    StepSeconds(0.5);  // must not call into the destroyed behaviour
    EXPECT_EQ(engine().scene().invokeCount(), 0u);
}

TEST_F(SchedulerTest, RoutinesFollowScaledTimeAndFreezeAtScaleZero) {
    auto* t = GameObject::Create("T")->AddComponent<Ticker>();
    t->StartCoroutine(t->WaitTwice(1.0f));
    t->StartCoroutine(t->Realtime());
    // Both routines are already waiting when time stops.
    Time::SetTimeScale(0);
    StepSeconds(2);
    ASSERT_EQ(t->routineTimes.size(), 1u);  // only the real-time wait went on
    EXPECT_EQ(t->routineTimes[0], -1);
    Time::SetTimeScale(1);
    // The frozen two seconds don't count, so the first wait ends near scaled time 1.0; the extra
    // 0.05 s leaves room for frame rounding.
    StepSeconds(1.05);
    ASSERT_EQ(t->routineTimes.size(), 2u);
    EXPECT_NEAR(t->routineTimes[1], 1.0, 0.02);
    StepSeconds(1.0);
    EXPECT_EQ(t->routineTimes.size(), 3u);
    EXPECT_EQ(engine().scene().routineCount(), 0u);
}

TEST_F(SchedulerTest, RoutinesStopWhenTheObjectIsDeactivatedAndOnStop) {
    GameObject* go = GameObject::Create("T");
    auto* t = go->AddComponent<Ticker>();
    t->StartCoroutine(t->WaitTwice(0.2f));
    RoutineHandle h = t->StartCoroutine(t->WaitTwice(0.2f));
    // Of two identical routines only the other may log at 0.2 s. Its second wait is still pending
    // when the object is deactivated, and reactivating must not resume it.
    t->StopCoroutine(h);
    StepSeconds(0.25);
    EXPECT_EQ(t->routineTimes.size(), 1u);
    go->SetActive(false);
    go->SetActive(true);
    StepSeconds(1);
    EXPECT_EQ(t->routineTimes.size(), 1u);
    EXPECT_EQ(engine().scene().routineCount(), 0u);
}

TEST_F(SchedulerTest, FixedStepsFollowScaledTime) {
    struct Counter : Behaviour {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    StepSeconds(1.0);
    // Fifty steps a second means 0.02 s each; at half scale the same second gives 25. One step of
    // slack covers the frame boundary.
    EXPECT_NEAR(c->n, 50, 1);
    Time::SetTimeScale(0.5f);
    c->n = 0;
    StepSeconds(1.0);
    EXPECT_NEAR(c->n, 25, 1);

    // A stalled frame catches up a bounded number of steps and drops the rest of its
    // backlog, so the frames after it run at the normal rate again.
    Time::SetTimeScale(1);
    c->n = 0;
    // At that rate two seconds would be about 100 steps.
    engine().Frame(2.0f);
    EXPECT_EQ(c->n, engine().config().maxFixedStepsPerFrame);
    c->n = 0;
    StepSeconds(1.0);
    EXPECT_NEAR(c->n, 50, 1);
}

}  // namespace
