/*
 * Checks that toggles sharing a group stay exclusive, whether they are switched by a click, from
 * code or by joining the group later. LoadGroup builds the scene and gives each toggle a listener
 * that writes to log_, so tests can compare the final states and also the order of events. Toggles
 * are looked up by path on each use, which lets one test load the group twice.
 */
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/platform/ui/UiTest.h"

namespace {

class ToggleTest : public UiTest {
protected:
    // Three toggles side by side in one group; T1 starts on.
    void LoadGroup(bool allowSwitchOff) {
        std::string toggles;
        // i = 0, 1, 2 gives x = -150, 0, 150, so the 100-unit toggles do not overlap. The Check
        // mark takes no raycasts, which leaves clicks on it to the toggle.
        for (int i = 0; i < 3; ++i)
            toggles += std::string(i ? "," : "") + R"({"name": "T)" + std::to_string(i) +
                       R"(", "components": [{"type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [)" +
                       std::to_string(-150 + 150 * i) + R"(, 0]}, {"type": "Image"}, {"type": "Toggle", "group": "Canvas/Group",
                       "isOn": )" + (i == 1 ? "true" : "false") + R"(, "graphic": "Canvas/Group/T)" + std::to_string(i) + R"(/Check"}],
                       "children": [{"name": "Check", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]},
                       {"type": "Image", "raycastTarget": false}]}]})";
        LoadUi(R"({"name": "Group", "components": [{"type": "RectTransform", "sizeDelta": [600, 200]},
            {"type": "ToggleGroup", "allowSwitchOff": )" + std::string(allowSwitchOff ? "true" : "false") + "}], \"children\": [" + toggles + "]}");
        // Listeners are attached after the first step, so log_ holds nothing from start-up; the
        // clear drops entries of an earlier load in the same test.
        Step();
        log_.clear();
        for (int i = 0; i < 3; ++i) {
            Toggle* t = T(i);
            t->onValueChanged.AddListener([this, i](bool on) { log_.push_back("T" + std::to_string(i) + (on ? " on" : " off")); });
        }
    }
    Toggle* T(int i) { return FindComponent<Toggle>("Canvas/Group/T" + std::to_string(i)); }
    std::vector<bool> States() { return {T(0)->isOn(), T(1)->isOn(), T(2)->isOn()}; }
    std::vector<std::string> log_;
};

TEST_F(ToggleTest, SwitchingOneOnSwitchesTheOthersOffAndFiresEveryHandler) {
    LoadGroup(false);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(UiDriver::Click("Canvas/Group/T2"));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // The one going off hears it first, then the one switched on.
    EXPECT_EQ(log_, (std::vector<std::string>{"T1 off", "T2 on"}));
    // Only the "on" toggle shows its mark.
    EXPECT_EQ(FindComponent<Image>("Canvas/Group/T1/Check")->alphaMultiplier(), 0);
    EXPECT_EQ(FindComponent<Image>("Canvas/Group/T2/Check")->alphaMultiplier(), 1);
}

TEST_F(ToggleTest, TheGroupKeepsOneOnUnlessItAllowsNone) {
    LoadGroup(false);
    UiDriver::Click("Canvas/Group/T1");
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(log_, (std::vector<std::string>{"T1 on"})) << "pressing the one that is on re-announces it";
    // Code is held to the same rule as a click: switching off the only one on is refused.
    T(1)->SetIsOn(false);
    EXPECT_TRUE(T(1)->isOn());

    LoadGroup(true);
    UiDriver::Click("Canvas/Group/T1");
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(log_, (std::vector<std::string>{"T1 off"}));
}

TEST_F(ToggleTest, TogglesJoiningAGroupInCodeBecomeExclusive) {
    LoadGroup(false);
    auto* group = FindComponent<ToggleGroup>("Canvas/Group");
    // Without a group they are independent, so T0 and T1 can both be on.
    for (int i = 0; i < 3; ++i) T(i)->SetGroup(nullptr);
    T(0)->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{true, true, false}));
    // T2 joins while off and T0 while on, which leaves T0 as the group's one active toggle.
    T(2)->SetGroup(group);
    T(0)->SetGroup(group);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{T(0)}));
    T(2)->SetIsOn(true);
    EXPECT_FALSE(T(0)->isOn());
    EXPECT_TRUE(T(1)->isOn()) << "outside the group";
}

TEST_F(ToggleTest, AGroupWithNoneOnSwitchesTheFirstOnWhenItStarts) {
    // Neither toggle sets isOn and the group does not set allowSwitchOff, so this also covers the
    // default, which is to require one.
    LoadUi(R"({"name": "Group", "components": [{"type": "RectTransform"}, {"type": "ToggleGroup"}], "children": [
        {"name": "A", "components": [{"type": "RectTransform"}, {"type": "Toggle", "group": "Canvas/Group"}]},
        {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Toggle", "group": "Canvas/Group"}]}]})");
    Step();
    EXPECT_TRUE(FindComponent<Toggle>("Canvas/Group/A")->isOn());
    EXPECT_FALSE(FindComponent<Toggle>("Canvas/Group/B")->isOn());
}

}  // namespace
