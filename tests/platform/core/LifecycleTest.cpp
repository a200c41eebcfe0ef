/*
 * Pins down the order in which the engine wakes, starts, updates, disables and destroys objects
 * and their components. Recorder components write their callbacks to one shared journal; a test
 * changes the scene, steps the engine by frames, then takes the journal and compares it with the
 * expected order. Some effects show at once, such as activation, while others wait for a frame,
 * such as Start and Destroy, so where the Step calls stand is part of what is tested. The last
 * tests cover a frame that throws and modules added while the frame loop runs.
 */
#include <gtest/gtest.h>

#include "platform/core/EngineModule.h"
#include "platform/core/GameObject.h"
#include "platform/store/PreferenceStore.h"
#include "tests/platform/core/TestBehaviours.h"
#include "tests/support/EngineTest.h"

namespace {

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The journal is static and outlives each test's engine, so entries left by an earlier
        // test must go before this one loads anything.
        Recorder::Journal().clear();
    }
    // Leaves an empty journal behind, so each check covers just the callbacks since the last take.
    // Calling it without using the result drops events that a test does not care about.
    std::vector<std::string> TakeJournal() { return std::exchange(Recorder::Journal(), {}); }
    using V = std::vector<std::string>;
};

TEST_F(LifecycleTest, SceneLoadWakesEveryObjectBeforeStartAndOrdersByHierarchy) {
    LoadSceneJson(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "peer": "B/C"}],
         "children": [{"name": "Hidden", "active": false, "components": [{"type": "Recorder"}]}]},
        {"name": "B", "children": [{"name": "C", "components": [{"type": "Recorder", "enabled": false}]}]}
    ]})");
    // A disabled behaviour still wakes; an inactive object does not.
    EXPECT_EQ(TakeJournal(), (V{"A:Awake", "A:OnEnable", "C:Awake"}));
    auto* a = FindComponent<Recorder>("A");
    // A names B/C before that object appears in the file, so the reference can be resolved only
    // once the whole hierarchy exists.
    ASSERT_TRUE(a->peer);
    EXPECT_EQ(a->peer->name(), "C");
    Step();
    // C is awake but disabled, so it gets neither OnEnable nor Start, and its update count below
    // stays 0.
    EXPECT_EQ(TakeJournal(), (V{"A:Start"}));
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(a->lateUpdates, 1);
    EXPECT_EQ(FindComponent<Recorder>("B/C")->updates, 0);
}

TEST_F(LifecycleTest, ActivationCascadesAndStartRunsOnce) {
    LoadSceneJson(R"({"objects": [{"name": "P", "children": [
        {"name": "K1", "components": [{"type": "Recorder"}]},
        {"name": "K2", "active": false, "components": [{"type": "Recorder"}]}]}]})");
    // This frame gives K1 its Start and its single update; the take after it drops those entries,
    // so the checks below begin from a running K1.
    Step();
    TakeJournal();
    GameObject* p = Find("P");
    p->SetActive(false);
    EXPECT_EQ(TakeJournal(), (V{"K1:OnDisable"}));
    Step(3);
    // The one update is from the step before deactivation; the three steps since have added none.
    EXPECT_EQ(FindComponent<Recorder>("P/K1")->updates, 1);  // ticks stop while inactive
    Find("P/K2")->SetActive(true);  // still under an inactive parent: nothing yet
    EXPECT_TRUE(TakeJournal().empty());
    p->SetActive(true);
    // K2's own flag was set while its parent was off, so its first Awake comes here, together with
    // K1's second OnEnable. Activation takes effect inside the call, with no frame in between.
    EXPECT_EQ(TakeJournal(), (V{"K1:OnEnable", "K2:Awake", "K2:OnEnable"}));
    Step();
    EXPECT_EQ(TakeJournal(), (V{"K2:Start"}));  // K1 started before and does not start again
    auto* k1 = FindComponent<Recorder>("P/K1");
    k1->SetEnabled(false);
    k1->SetEnabled(true);
    EXPECT_EQ(TakeJournal(), (V{"K1:OnDisable", "K1:OnEnable"}));
}

// A closed class beside the open ones: lookups by exact type and by base must agree.
class SealedRecorder final : public Recorder {};
class SealedQuiet final : public Quiet {};

TEST_F(LifecycleTest, ComponentLookupFindsClosedClassesExactlyAndOpenOnesThroughTheirSubclasses) {
    GameObject* go = GameObject::Create("Go");
    auto* quiet = go->AddComponent<Quiet>();
    auto* sealed = go->AddComponent<SealedRecorder>();
    auto* plain = go->AddComponent<Recorder>();
    // Lookup follows the order in which components were added: the sealed one came before the
    // plain one and also counts as a Recorder.
    EXPECT_EQ(go->GetComponent<Recorder>(), sealed) << "the first Recorder, a subclass, comes first";
    EXPECT_EQ(go->GetComponent<SealedRecorder>(), sealed);
    EXPECT_EQ(go->GetComponent<Quiet>(), quiet);
    EXPECT_EQ(go->GetComponent<SealedQuiet>(), nullptr) << "a Quiet is no SealedQuiet";
    EXPECT_EQ(go->GetComponents<Recorder>(), (std::vector<Recorder*>{sealed, plain}));
    EXPECT_EQ(go->GetComponents<SealedRecorder>(), (std::vector<SealedRecorder*>{sealed}));
    // Quiet, SealedRecorder and Recorder all derive from Behaviour, so a lookup by that common
    // base finds the three of them.
    EXPECT_EQ(go->GetComponents<Behaviour>().size(), 3u);
    GameObject* child = GameObject::Create("Child", go->transform());
    auto* childSealed = child->AddComponent<SealedQuiet>();
    EXPECT_EQ(go->GetComponentInChildren<SealedQuiet>(), childSealed);
    EXPECT_EQ(child->GetComponentInParent<SealedRecorder>(), sealed);
}

TEST_F(LifecycleTest, AddComponentOnActiveObjectWakesAtOnceAndUpdatesInCreationOrder) {
    GameObject* go = GameObject::Create("Go");
    auto* first = go->AddComponent<Recorder>();
    first->label = "first";
    EXPECT_EQ(TakeJournal(), (V{"Go:Awake", "Go:OnEnable"}));
    GameObject* other = GameObject::Create("Other");
    auto* second = other->AddComponent<Recorder>();
    // Added to the first object but after the second one's component, so creation order has to run
    // across objects: first, second, third, and not object by object.
    auto* third = go->AddComponent<Recorder>();
    Step();
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 1);
    EXPECT_EQ(third->updates, 1);
    EXPECT_LT(first->creationOrder(), second->creationOrder());
    EXPECT_LT(second->creationOrder(), third->creationOrder());
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndHandlesGoNull) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent->transform());
    child->AddComponent<Recorder>();
    // A Ref turns null when its object is destroyed, which the raw pointers above cannot show;
    // after the second step only the Refs may be looked at.
    Ref<GameObject> parentRef = parent;
    Ref<Recorder> childRec = child->GetComponent<Recorder>();
    Step();
    TakeJournal();
    Object::Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    EXPECT_TRUE(TakeJournal().empty());
    Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRec);
    // Only the parent was destroyed, yet the child's component gets its full farewell, OnDisable
    // before OnDestroy.
    EXPECT_EQ(TakeJournal(), (V{"Child:OnDisable", "Child:OnDestroy"}));
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyAndDestroyOfOneComponent) {
    GameObject* go = GameObject::Create("Go");
    Ref<Recorder> rec = go->AddComponent<Recorder>();
    Ref<Quiet> quiet = go->AddComponent<Quiet>();
    Object::Destroy(quiet.get());
    // The delay counts in game time: the first step ends the quiet component, which has no delay,
    // while the object lives on until half a second of frames has passed and then takes its
    // Recorder with it.
    Object::Destroy(go, 0.5f);
    Step();
    EXPECT_FALSE(quiet);
    EXPECT_TRUE(rec);
    StepSeconds(0.5);
    EXPECT_FALSE(rec);
}

TEST_F(LifecycleTest, FindSkipsInactiveButPathFindSeesThem) {
    LoadSceneJson(R"({"objects": [{"name": "Root", "tag": "Player", "children": [
        {"name": "Off", "active": false, "children": [{"name": "Deep"}]}]}]})");
    EXPECT_EQ(GameObject::Find("Off"), nullptr);
    // Going by path from a known transform passes through inactive objects, whereas the global
    // Find above skips them.
    EXPECT_NE(Find("Root")->transform()->Find("Off/Deep"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), Find("Root"));
}

TEST_F(LifecycleTest, SetParentKeepsOrResetsWorldPose) {
    GameObject* a = GameObject::Create("A");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetEulerAngles({0, 90, 0});
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition({10, 0, 5});
    // By default the world pose is kept and the local one recalculated: B lies (0, 0, 5) from A,
    // which in A's turned space is (-5, 0, 0).
    b->transform()->SetParent(a->transform());
    Vector3 p = b->transform()->position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    EXPECT_NEAR(b->transform()->localPosition().x, -5, 1e-4);  // +Z of the world is -X under a 90° turn
    GameObject* c = GameObject::Create("C");
    c->transform()->SetLocalPosition({1, 0, 0});
    // With false the local position (1, 0, 0) is kept and read in A's space. The 90° turn sends +X
    // to -Z, so the world z comes out as -1.
    c->transform()->SetParent(a->transform(), false);
    EXPECT_NEAR(c->transform()->position().z, -1, 1e-4);
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(a->transform()->GetChild(0), c->transform());
    // B was A's first child at index 0; moving C to the front pushes it to 1.
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
}

TEST_F(LifecycleTest, SceneReloadDestroysEverythingAndKeepsTheStore) {
    LoadSceneJson(R"({"objects": [{"name": "X", "components": [{"type": "Recorder"}]},
                                  {"name": "Y", "components": [{"type": "Recorder"}]}]})");
    engine().prefs().SetInt("kept", 7);
    TakeJournal();
    LoadSceneJson(R"({"objects": []})");
    // The unload goes in two passes over the whole scene: every component is disabled before the
    // first is destroyed, so Y's OnDisable comes before X's OnDestroy.
    EXPECT_EQ(TakeJournal(), (V{"X:OnDisable", "Y:OnDisable", "X:OnDestroy", "Y:OnDestroy"}));
    EXPECT_EQ(engine().prefs().GetInt("kept"), 7);
    EXPECT_EQ(engine().scene().objectCount(), 0u);
}

// A game error mid-frame: debug builds stop with the message; release builds log it and
// still run the end of the frame (here: the destroy asked for before the throw).
TEST_F(LifecycleTest, AFrameThatThrowsStillEndsInRelease) {
    LoadSceneJson(R"({"objects": [
        {"name": "Victim"},
        {"name": "T", "components": [{"type": "Thrower", "target": "Victim"}]}
    ]})");
#ifdef LINERACER_ASSERTS
    // The death test runs the statement in a child process, so the engine in this process does not
    // take the step and teardown finds it intact.
    EXPECT_DEATH(Step(), "the thrower threw");
#else
    Step();
    EXPECT_TRUE(ErrorContains("Frame aborted by an error: the thrower threw"));
    EXPECT_EQ(Find("Victim"), nullptr);
    Step();
    // Still one error after another frame: the engine carries on and the failure is not reported
    // again.
    EXPECT_EQ(errors().size(), 1u);
#endif
}

// A module made from inside another module's hook (a bot's tap that opens a web address)
// joins the frame loop; the list it joins grows under the running loop without harm.
TEST_F(LifecycleTest, ModulesAddedFromAFrameHookJoinTheLoop) {
    struct Counted final : EngineModule {
        // Points to the counter inside the Adder, so the Adder has to outlive the last OnFrameEnd
        // of these modules.
        int* frames;
        explicit Counted(int* f) : frames(f) {}
        void OnFrameEnd(Engine&) override { ++*frames; }
    };
    struct Adder final : EngineModule {
        int added = 0, frames = 0;
        void OnFrameBegin(Engine& engine) override {
            // Adds 40 modules in each of the first two frames and then stops at 80, so the list
            // grows again while it already holds modules from the frame before.
            for (int i = 0; i < 40 && added < 80; ++i, ++added) engine.AddModule(std::make_unique<Counted>(&frames));
        }
    };
    // AddModule returns the base type; the cast is valid because the module just handed over is an
    // Adder.
    auto& adder = static_cast<Adder&>(engine().AddModule(std::make_unique<Adder>()));
    Step();
    EXPECT_EQ(adder.frames, 40) << "the modules added at frame begin already end that frame";
    Step();
    // The second frame ends the 40 earlier modules and the 40 new ones, 80 calls on top of the
    // first 40, which makes 120.
    EXPECT_EQ(adder.frames, 40 + 80);
}

}  // namespace
