/*
 * Checks how EventCenter stores, matches and calls handlers, through listeners that write to a log
 * or count their calls. Handlers live in one static dictionary keyed by event, which both fixtures
 * empty before and after each test. Most tests add listeners, broadcast and compare the log, so
 * the order of calls is checked as well as their number. The last fixture runs the engine too, to
 * cover a subscriber that is destroyed while still listed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventCenter.h"
#include "platform/core/Component.h"
#include "tests/support/EngineTest.h"

namespace {

// Records every call as "<name>:<payload or ->" into a shared log.
struct Listener {
    std::string name;
    std::vector<std::string>* log;
    // The test is for the presence of a payload, not its value: a payload of 0 is logged as "a:0",
    // and a broadcast without one as "a:-".
    void OnEvent(EventPayload p) { log->push_back(name + ":" + (p ? std::to_string(*p) : "-")); }
    // A second operation on the same subscriber, so that tests can tell matching on both parts
    // from matching on the subscriber alone.
    void Other(EventPayload) { log->push_back(name + ":other"); }
};

class EventCenterTest : public ::testing::Test {
protected:
    void SetUp() override { EventCenter::m_EventDict.clear(); }
    // The dictionary outlives the fixture, while its handlers point at a, b and c, so they must go
    // before those members do.
    void TearDown() override { EventCenter::m_EventDict.clear(); }
    std::vector<std::string> log;
    Listener a{"a", &log}, b{"b", &log}, c{"c", &log};
};

constexpr EventTypeGame kEv = EventTypeGame::UpdateGoldText;

// Pins the numeric values at several points. Inserting or moving an enumerator before one of them
// shifts it and fails here; the count is one more than UpdateProp.
TEST_F(EventCenterTest, EventValuesAreNumberedInOrder) {
    EXPECT_EQ(static_cast<int>(EventTypeGame::Ai1Stop), 0);
    EXPECT_EQ(static_cast<int>(EventTypeGame::TryPlayerCar), 7);
    EXPECT_EQ(static_cast<int>(EventTypeGame::SwitchCamera), 11);
    EXPECT_EQ(static_cast<int>(EventTypeGame::UpdateGoldText), 17);
    EXPECT_EQ(static_cast<int>(EventTypeGame::UpdateProp), 23);
    EXPECT_EQ(kEventTypeGameCount, 24);
}

// Both calls have to look the event up without inserting, as indexing a map with operator[] would
// leave an empty entry behind.
TEST_F(EventCenterTest, BroadcastWithoutHandlersCreatesNoEntry) {
    EventCenter::Broadcast(kEv);
    EventCenter::RemoveListener(kEv, &a, &Listener::OnEvent);
    EXPECT_TRUE(EventCenter::m_EventDict.empty());
}

TEST_F(EventCenterTest, HandlersRunInOrderAddedAndFreshHandlerRemoves) {
    EventCenter::AddListener(kEv, &a, &Listener::OnEvent);
    EventCenter::AddListener(kEv, &b, &Listener::OnEvent);
    EventCenter::AddListener(kEv, &c, &Listener::OnEvent);
    EventCenter::Broadcast(kEv);
    EXPECT_EQ(log, (std::vector<std::string>{"a:-", "b:-", "c:-"}));

    log.clear();
    // A handler value built anew matches on subscriber and operation alike.
    EventCenter::RemoveListener(kEv, EventHandler(&b, &Listener::OnEvent));
    EventCenter::RemoveListener(kEv, &a, &Listener::Other);  // same subscriber, other operation
    EventCenter::RemoveListener(kEv, &c, &Listener::OnEvent);
    EventCenter::Broadcast(kEv);
    EXPECT_EQ(log, (std::vector<std::string>{"a:-"}));

    EventCenter::RemoveListener(kEv, &a, &Listener::OnEvent);
    log.clear();
    EventCenter::Broadcast(kEv);
    EXPECT_TRUE(log.empty());
    // The count comes first because operator[] on the next line would itself create a missing
    // entry and hide the difference.
    ASSERT_EQ(EventCenter::m_EventDict.count(kEv), 1u);  // the entry stays, empty
    EXPECT_TRUE(EventCenter::m_EventDict[kEv].empty());
}

TEST_F(EventCenterTest, DuplicateHandlerRunsTwiceAndOneRemovalLeavesOne) {
    EventCenter::AddListener(kEv, &a, &Listener::OnEvent);
    EventCenter::AddListener(kEv, &b, &Listener::OnEvent);
    EventCenter::AddListener(kEv, &a, &Listener::OnEvent);
    EventCenter::Broadcast(kEv);
    EXPECT_EQ(log, (std::vector<std::string>{"a:-", "b:-", "a:-"}));

    // The last equal one goes.
    log.clear();
    // Taking the last equal handler leaves a, b. Taking the first would leave b, a, which the log
    // would show.
    EventCenter::RemoveListener(kEv, &a, &Listener::OnEvent);
    EventCenter::Broadcast(kEv);
    EXPECT_EQ(log, (std::vector<std::string>{"a:-", "b:-"}));
}

// Edits the handler list from inside a call. The added handler goes to the end of the list, so its
// turn comes after c in the next broadcast.
struct SelfRemover {
    std::vector<std::string>* log;
    Listener* added;
    void OnEvent(EventPayload) {
        log->push_back("remover");
        EventCenter::RemoveListener(kEv, this, &SelfRemover::OnEvent);
        EventCenter::RemoveListener(kEv, added, &Listener::OnEvent);
        EventCenter::AddListener(kEv, added, &Listener::Other);
    }
};

TEST_F(EventCenterTest, ChangesDuringBroadcastApplyToTheNextOne) {
    // The remover takes itself and b out and adds b's other operation: the list shrinks
    // under a running broadcast, so walking the live list would skip b and call the
    // newcomer (or a stale slot) at once; c after them shows where the walk ends.
    SelfRemover remover{&log, &b};
    EventCenter::AddListener(kEv, &a, &Listener::OnEvent);
    EventCenter::AddListener(kEv, &remover, &SelfRemover::OnEvent);
    EventCenter::AddListener(kEv, &b, &Listener::OnEvent);
    EventCenter::AddListener(kEv, &c, &Listener::OnEvent);
    EventCenter::Broadcast(kEv);
    EXPECT_EQ(log, (std::vector<std::string>{"a:-", "remover", "b:-", "c:-"}));

    log.clear();
    // By now the list is a, c, b's other operation, with the remover and b's first handler gone.
    EventCenter::Broadcast(kEv);
    EXPECT_EQ(log, (std::vector<std::string>{"a:-", "c:-", "b:other"}));
}

// 0, -1 and INT32_MIN are the values most easily confused with "no payload", so they must arrive
// as real numbers.
TEST_F(EventCenterTest, IntegerPayloadsArriveUnchanged) {
    const struct {
        EventTypeGame event;
        int32_t value;
    } cases[] = {
        {EventTypeGame::TryPlayerCar, 19}, {EventTypeGame::SwitchCamera, 3}, {EventTypeGame::Ai1Play, 0},
        {EventTypeGame::Ai1Play, -1},      {EventTypeGame::Ai2Play, -1},     {EventTypeGame::Ai2Play, INT32_MIN},
    };
    for (const auto& tc : cases) {
        log.clear();
        EventCenter::AddListener(tc.event, &a, &Listener::OnEvent);
        EventCenter::Broadcast(tc.event, tc.value);
        // Ai1Play and Ai2Play each occur twice in the table; without this removal their second
        // round would log two calls.
        EventCenter::RemoveListener(tc.event, &a, &Listener::OnEvent);
        EXPECT_EQ(log, (std::vector<std::string>{"a:" + std::to_string(tc.value)}));
    }
}

// A scene component that subscribes and then dies without unsubscribing.
struct Probe : public Component {
    int calls = 0;
    void OnEvent(EventPayload) { ++calls; }
};

// The dictionary is emptied between the engine's own setup and teardown, so no handler is left
// pointing at a component when the engine shuts down.
class EventCenterSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventCenter::m_EventDict.clear();
    }
    void TearDown() override {
        EventCenter::m_EventDict.clear();
        EngineTest::TearDown();
    }
};

TEST_F(EventCenterSceneTest, ADestroyedSubscriberIsNeverCalled) {
    Probe* probe = GameObject::Create("probe")->AddComponent<Probe>();
    EventCenter::AddListener(kEv, probe, &Probe::OnEvent);
    EventCenter::Broadcast(kEv);
    EXPECT_EQ(probe->calls, 1);

    // Built while the probe is alive, to serve later as the identity of the dead subscriber.
    const EventHandler stale(probe, &Probe::OnEvent);
    Object::Destroy(probe->gameObject());
    Step();
    EventCenter::Broadcast(kEv);  // must not touch the freed component

    // A newcomer is a different subscriber, even at a reused address.
    Probe* next = GameObject::Create("next")->AddComponent<Probe>();
    EXPECT_FALSE(EventHandler(next, &Probe::OnEvent) == stale);
    EventCenter::AddListener(kEv, next, &Probe::OnEvent);
    EventCenter::RemoveListener(kEv, next, &Probe::OnEvent);
    ASSERT_EQ(EventCenter::m_EventDict[kEv].size(), 1u);  // the dead one is left alone
    EXPECT_TRUE(EventCenter::m_EventDict[kEv][0] == stale);
    // The dead handler is still listed, so this also shows that it does not reach the newcomer.
    EventCenter::Broadcast(kEv);
    EXPECT_EQ(next->calls, 0);
}

}  // namespace
