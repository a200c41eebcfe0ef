/*
 * Tests an animator through a small hammer scene built from JSON: states, transitions, curves and
 * events. The fixture registers the controller under a path, loads a scene that names it, and
 * keeps pointers to the object's animator and receiver. Stepping the engine advances the clip,
 * whose events call the receiver by function name; the receiver writes down each call and can
 * change the animator's parameters in return. Tests may register another controller and load
 * another scene, which renews those pointers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationEventHandlers.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

// Receives the obstacle's animation events the way the game's obstacle scripts do.
class KnockReceiver : public Behaviour {
public:
    // Calls in the order they arrived, with the argument where there is one, such as "Count 7".
    std::vector<std::string> calls;
    void Tick() { calls.push_back("Tick"); }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
    void KnockedOff() {
        calls.push_back("KnockedOff");
        // Clearing the parameter from inside the event is what meets the condition of the
        // transition back to "Cycle"; without it the animator would stay in "Knock".
        GetComponent<Animator>()->SetBool("knock", false);
        if (Transform* arm = transform()->Find("Arm")) arm->gameObject()->SetActive(false);
    }
};
// The registrations tie the names used in the JSON to this class: the component type for the scene
// loader, the function names for the clip events.
REGISTER_COMPONENT(KnockReceiver, "KnockReceiver") {}
REGISTER_ANIMATION_EVENT(KnockReceiver, Tick);
REGISTER_ANIMATION_EVENT(KnockReceiver, Count);
REGISTER_ANIMATION_EVENT(KnockReceiver, KnockedOff);

namespace {

// A hammer: a 2 s swing cycle (looping, an event each pass) and a 1 s knock-off that
// ends with an event; the boolean "knock" switches to it.
constexpr const char* kHammer = R"({
  "parameters": [{"name": "knock", "type": "bool"}],
  "layers": [{"name": "Base", "defaultState": "Cycle",
    "states": [
      {"name": "Cycle", "clip": {"length": 2, "loop": true,
        "curves": [{"path": "Arm", "property": "localRotation", "keys": [[0, [0, 0, -60]], [1, [0, 0, 60]], [2, [0, 0, -60]]]},
                   {"path": "Arm/Light", "property": "active", "keys": [[0, true], [1.5, false]]}],
        "events": [{"time": 0.5, "function": "Tick"}]}},
      {"name": "Knock", "speed": 2, "clip": {"length": 1, "loop": false,
        "curves": [{"path": "Arm", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 5, 0]]]}],
        "events": [{"time": 1, "function": "KnockedOff"}, {"time": 0.25, "function": "Count", "int": 7}]}}],
    "transitions": [
      {"from": "Cycle", "to": "Knock", "conditions": [{"parameter": "knock", "value": true}]},
      {"from": "Knock", "to": "Cycle", "hasExitTime": true, "exitTime": 1, "conditions": [{"parameter": "knock", "value": false}]}]}]})";

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The controller has to be in the resources before the scene loads, because the Animator
        // component refers to it by path.
        AddController("Anim/Hammer", kHammer);
        LoadScene(R"({"name": "Hammer", "components": [{"type": "Animator", "controller": "Anim/Hammer"}, {"type": "KnockReceiver"}],
            "children": [{"name": "Arm", "children": [{"name": "Light"}]}]})");
    }
    void AddController(const std::string& path, const std::string& json) {
        std::string error;
        // Parsing and building share one error string, so the assertion below can print the
        // message of whichever step failed.
        auto ctl = AnimatorController::FromJson(JsonValue::Parse(json, &error), error);
        ASSERT_TRUE(ctl) << error;
        engine().resources().Add(typeid(AnimatorController), path, std::move(ctl));
    }
    // Takes the text of one object, or of several separated by commas, since it is pasted into the
    // array as it stands. The cached pointers belong to the loaded scene and are replaced with
    // each call; they follow the object named "Hammer".
    void LoadScene(const std::string& object) {
        LoadSceneJson(R"({"objects": [)" + object + "]}");
        hammer = Find("Hammer");
        ASSERT_TRUE(hammer);
        animator = hammer->GetComponent<Animator>();
        receiver = hammer->GetComponent<KnockReceiver>();
    }
    float ArmAngle() const {
        float z = Find("Hammer/Arm")->transform()->localEulerAngles().z;
        // Euler angles come back as 0 to 360, while the curve is written with negative angles: 300
        // becomes -60.
        return z > 180 ? z - 360 : z;
    }
    // Counts exact matches, so a call with an argument has to be asked for with it, as in "Count
    // 7".
    int CallsOf(const std::string& name) const {
        int n = 0;
        for (const auto& c : receiver->calls) n += c == name;
        return n;
    }
    GameObject* hammer = nullptr;
    Animator* animator = nullptr;
    KnockReceiver* receiver = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, NormalisedTimeGrowsAcrossLoopsAndItsFractionPlacesThePose) {
    // 6.5 s over a 2 s clip gives 3.25 passes; the fraction 0.25 is 0.5 s into the swing, where
    // the arm is halfway between its first two keys and the light is still on.
    StepSeconds(6.5);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Cycle"));
    EXPECT_TRUE(info.loop);
    EXPECT_NEAR(info.length, 2, 1e-6f);
    EXPECT_NEAR(info.normalizedTime, 3.25f, 1e-3f);  // a quarter into the fourth pass
    EXPECT_NEAR(ArmAngle(), 0, 0.2f);                // halfway between -60 and 60
    EXPECT_TRUE(Find("Hammer/Arm/Light")->activeSelf());

    struct Case {
        float start, speed, seconds, expected;
    };
    // Each expected value is start + speed x seconds / 2, as the clip lasts 2 s: 0.3 + 0.5 x 1 / 2
    // = 0.55, and 2.9 + 2 x 1 / 2 = 3.9. A start above 1 keeps its whole passes, and speed 0 holds
    // the time still.
    const Case cases[] = {{0.3f, 1, 1, 0.8f}, {0.3f, 0.5f, 1, 0.55f}, {2.9f, 2, 1, 3.9f}, {0, 0, 1, 0}};
    for (const Case& c : cases) {
        animator->Play(animator->GetCurrentAnimatorStateInfo(0).name, 0, c.start);
        animator->speed = c.speed;
        StepSeconds(c.seconds);
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, c.expected, 1e-3f)
            << "from " << c.start << " at speed " << c.speed;
    }
    // The last case left the speed at 0, which would freeze the steps below.
    animator->speed = 1;
    animator->Play("Cycle", 0, 0.8f);  // 1.6 s into the swing: the light is off
    StepSeconds(0.05);
    EXPECT_FALSE(Find("Hammer/Arm/Light")->activeSelf());
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
    StepSeconds(3.2);  // passes at 0.5, 2.5
    EXPECT_EQ(CallsOf("Tick"), 2);
    // Goes from 3.2 s to 13.2 s in one call and crosses the event at 4.5, 6.5, 8.5, 10.5 and 12.5
    // s, so none may be skipped or merged.
    animator->Evaluate(10.0f);  // a long frame crosses five more passes
    EXPECT_EQ(CallsOf("Tick"), 7);
    // Restarting at the event time itself fires it at once.
    animator->Play("Cycle", 0, 0.25f);
    StepSeconds(0.05);
    EXPECT_EQ(CallsOf("Tick"), 8);
}

TEST_F(AnimatorTest, BoolParameterSwitchesStatesAndTheEndEventSwitchesBack) {
    StepSeconds(0.4);
    animator->SetBool("knock", true);
    // The transition has no exit time, so a single step is enough to leave "Cycle" in mid-swing.
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Knock"));
    // 0.25 s at state speed 2 is 0.5 s of the clip, which puts the arm near y = 2.5. "Count" fires
    // although it is listed after the later "KnockedOff": the order follows the event times, not
    // the JSON.
    StepSeconds(0.25);  // state speed 2: half-way, past the 0.25 s event
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Count 7"}));
    EXPECT_GT(Find("Hammer/Arm")->transform()->localPosition().y, 2);
    // Another 0.6 s of clip time carries it past its 1 s end, where the last event sits.
    StepSeconds(0.3);
    // The end event cleared "knock" and hid the arm; the exit transition went back.
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Count 7", "KnockedOff"}));
    EXPECT_FALSE(animator->GetBool("knock"));
    EXPECT_FALSE(Find("Hammer/Arm")->activeSelf());
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Cycle"));
    StepSeconds(2);
    EXPECT_EQ(CallsOf("KnockedOff"), 1);  // a non-looping clip's events fire once
}

TEST_F(AnimatorTest, EnablingLaterStartsTheDefaultState) {
    animator->SetEnabled(false);
    StepSeconds(1);
    // A disabled animator does not advance, so the second just stepped must not appear in the
    // time.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0, 1e-6f);
    animator->SetEnabled(true);
    StepSeconds(0.5);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Cycle"));
    // The tolerance of 0.01 is 0.02 s of this clip, a little more than one frame.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 0.01f);
    // Switched off mid-state with a parameter set, then on again: back to the start.
    animator->SetBool("knock", true);
    Step();
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Cycle"));
    // Enabling restores the parameters as well as the state; a "knock" left true would send the
    // animator straight back to "Knock".
    EXPECT_FALSE(animator->GetBool("knock"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0, 1e-6f);
}

TEST_F(AnimatorTest, ContentMistakesAreReportedOnceAndNothingBreaks) {
    struct Case {
        const char* json;
        const char* error;
    };
    // In order: no layer at all, a transition to an unknown state, an unknown curve property, and
    // keys whose times run from 1 back to 0.
    const Case bad[] = {
        {R"({"layers": []})", "\"layers\" must be a non-empty array"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]}]})",
         "names no state"},
        {R"({"layers": [{"states": [{"name": "A", "clip": {"curves": [{"property": "colour", "keys": [[0, 1]]}]}}]}]})",
         "\"property\" must be"},
        {R"({"layers": [{"states": [{"name": "A", "clip": {"curves": [{"property": "localScale", "keys": [[1, [1, 1, 1]], [0, [2, 2, 2]]]}]}}]}]})",
         "times must not decrease"},
    };
    for (const Case& c : bad) {
        std::string error;
        EXPECT_FALSE(AnimatorController::FromJson(JsonValue::Parse(c.json, &error), error));
        // Looks for a part of the message only, so its wording around that part may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    AddController("Anim/Broken", R"({"layers": [{"states": [{"name": "A", "clip": {"length": 1,
        "curves": [{"path": "Missing", "property": "localPosition", "keys": [[0, [0, 0, 0]]]}],
        "events": [{"time": 0.5, "function": "NobodyHasThis"}]}}]}]})");
    // Two objects share the faulty controller: each mistake is still reported once.
    LoadScene(R"({"name": "Hammer", "components": [{"type": "Animator", "controller": "Anim/Broken"}, {"type": "KnockReceiver"}]},
                 {"name": "Hammer2", "components": [{"type": "Animator", "controller": "Anim/Broken"}, {"type": "KnockReceiver"}]})");
    // Clears what loading wrote, so the count below covers only messages from playing.
    ClearLogs();
    StepSeconds(3);
    animator->Play("Nope");
    // One for the missing curve target, one for the event without a handler and one for the
    // unknown state. A report per object or per frame would push the count above three.
    EXPECT_EQ(errors().size(), 3u);
    EXPECT_TRUE(ErrorContains("animates \"Missing\", which is not below \"Hammer\""));
    EXPECT_TRUE(ErrorContains("Animation event \"NobodyHasThis\""));
    EXPECT_TRUE(ErrorContains("has no state \"Nope\""));
}
