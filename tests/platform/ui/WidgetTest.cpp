/*
 * Checks slider, scrollbar, dropdown, event bindings and scroll lists in use: a panel is loaded
 * from JSON, UiDriver clicks, presses or drags, and the test reads back the widget's value, the
 * geometry of its parts and the events it sent. Events are caught by listeners added in code, or
 * by UiProbe when the panel itself names the method to call. UiDriver takes screen pixels, while
 * local rectangles and anchored positions are in reference units of 0.75 pixels.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UiProbe.h"
#include "tests/platform/ui/UiTest.h"

namespace {

class WidgetTest : public UiTest {};

TEST_F(WidgetTest, SliderShowsItsValueAsABarAndFollowsThePointer) {
    LoadUi(R"({"name": "Speed", "components": [{"type": "RectTransform", "sizeDelta": [400, 40]}, {"type": "Image"},
        {"type": "Slider", "fillRect": "Canvas/Speed/Fill", "value": 0.25}], "children": [
        {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Image", "raycastTarget": false}]}]})");
    auto* s = FindComponent<Slider>("Canvas/Speed");
    // A quarter of the 400-unit bar; at 0.8 it becomes 320.
    EXPECT_FLOAT_EQ(Rt("Canvas/Speed/Fill")->rect().width, 100);
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s->SetValue(0.8f);
    EXPECT_FLOAT_EQ(Rt("Canvas/Speed/Fill")->rect().width, 320);
    Rect r = WorldRect("Canvas/Speed");
    // The middle of the bar is 0.5. Press and release together send one event, which with the one
    // from SetValue makes two.
    UiDriver::PressAt({r.x + r.width * 0.5f, r.center().y});
    UiDriver::ReleaseAt({r.x + r.width * 0.5f, r.center().y});
    EXPECT_NEAR(s->value(), 0.5f, 1e-4);
    EXPECT_EQ(seen.size(), 2u);
    // A display bar does not react.
    s->interactable = false;
    UiDriver::Click("Canvas/Speed");
    // SetValue still works with interaction off and clamps 2 to 1, the upper end when the panel
    // gives no range.
    s->SetValue(2);
    EXPECT_FLOAT_EQ(s->value(), 1) << "kept in range";
}

TEST_F(WidgetTest, ScrollbarPlacesItsHandleByValueAndSize) {
    LoadUi(R"({"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [500, 30]}, {"type": "Image"},
        {"type": "Scrollbar", "handleRect": "Canvas/Bar/Handle", "size": 0.2, "interactable": false}], "children": [
        {"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [0, 0]}, {"type": "Image"}]}]})");
    auto* bar = FindComponent<Scrollbar>("Canvas/Bar");
    // A handle of 0.2 x 500 = 100 units leaves 400 to travel, so 0.5 puts its left edge at 200;
    // 1.5 is clamped to 1.
    struct Case {
        float value;
        float x0;
    } cases[] = {{0, 0}, {0.5f, 200}, {1, 400}, {1.5f, 400}};
    for (const Case& c : cases) {
        bar->SetValue(c.value);
        Rect h = Rt("Canvas/Bar/Handle")->rect();
        Vector3 lp = Rt("Canvas/Bar/Handle")->transform()->localPosition();
        // The sum lp.x + h.x is measured from the bar's centre; adding 250, half its width,
        // measures from its left end.
        EXPECT_FLOAT_EQ(lp.x + h.x + 250, c.x0) << c.value;
        EXPECT_FLOAT_EQ(h.width, 100);
    }
}

TEST_F(WidgetTest, DropdownOpensAListAndPicksAnOption) {
    LoadUi(R"({"name": "Language", "components": [{"type": "RectTransform", "sizeDelta": [300, 70]}, {"type": "Image"},
        {"type": "Dropdown", "options": ["English", "中文"], "captionText": "Canvas/Language/Label"}], "children": [
        {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "raycastTarget": false}]}]})");
    auto* d = FindComponent<Dropdown>("Canvas/Language");
    Step();
    // The panel gives the label no text; the dropdown fills in option 0.
    EXPECT_EQ(UiDriver::ReadText("Canvas/Language"), "English");
    std::vector<int> seen;
    d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    EXPECT_TRUE(UiDriver::SelectOption("Canvas/Language", 1)) << UiDriver::lastError();
    EXPECT_EQ(d->value(), 1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(UiDriver::ReadText("Canvas/Language/Label"), "中文");
    EXPECT_FALSE(d->isExpanded());
    // Open, then press beside the list: it closes without a change.
    UiDriver::Click("Canvas/Language");
    // The open list hangs under the canvas, not under the dropdown.
    EXPECT_EQ(UiDriver::ReadText("Canvas/Dropdown List/Item 0/Item Label"), "English");
    UiDriver::PressAt({5, 5});
    UiDriver::ReleaseAt({5, 5});
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(WidgetTest, PanelFilesBindEventsToComponentMethods) {
    // Star3 binds two calls to one click, which run in the order listed. A method may be named
    // with or without its class, and arg matches its parameter: 2 for an int, "Max" for a string.
    // Sound gives no arg, so SetFlag receives the toggle's new state.
    LoadUi(R"({"name": "Home", "components": [{"type": "RectTransform", "sizeDelta": [200, 80], "anchoredPosition": [0, 300]},
        {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Canvas", "method": "UiProbe.OnClickHome"}]}]},
        {"name": "Sound", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image"},
        {"type": "Toggle", "isOn": true, "onValueChanged": [{"target": "Canvas", "method": "UiProbe.SetFlag"}]}]},
        {"name": "Star3", "components": [{"type": "RectTransform", "sizeDelta": [80, 80], "anchoredPosition": [0, -300]},
        {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Canvas", "method": "UiProbe.OnClickStar", "arg": 2},
        {"target": "Canvas", "method": "SetName", "arg": "Max"}]}]})");
    // Added after the panel has loaded, so a binding has to find its component later than that.
    auto* probe = Find("Canvas")->AddComponent<UiProbe>();
    UiDriver::Click("Canvas/Home");
    UiDriver::Click("Canvas/Sound");
    UiDriver::Click("Canvas/Star3");
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"home", "flag off", "star 2", "name Max"}));
    // A copy keeps its binding.
    GameObject* copy = Object::Instantiate(Find("Canvas/Home"), Find("Canvas")->transform());
    // The copy needs its own name to be found by path, and a place clear of the original, which is
    // 80 units high at y = 300.
    copy->name = "Home2";
    Rt("Canvas/Home2")->SetAnchoredPosition({0, 450});
    EXPECT_TRUE(UiDriver::Click("Canvas/Home2"));
    EXPECT_EQ(probe->calls.back(), "home");
    EXPECT_EQ(probe->calls.size(), 5u);
}

TEST_F(WidgetTest, UnknownMethodsInPanelFilesAreContentErrors) {
    // The method name is checked while loading, not at the first click, so the load itself fails.
    EXPECT_FALSE(engine().LoadSceneFromJson(R"({"objects": [{"name": "B", "components": [{"type": "RectTransform"},
        {"type": "Button", "onClick": [{"target": "B", "method": "UiProbe.NoSuchMethod"}]}]}]})"));
    EXPECT_TRUE(ErrorContains("UiProbe.NoSuchMethod"));
}

TEST_F(WidgetTest, DraggingAListTakesThePressFromItsButtons) {
    std::string items;
    for (int i = 0; i < 10; ++i)
        items += std::string(i ? "," : "") + R"({"name": "Level)" + std::to_string(i) +
                 R"(", "components": [{"type": "RectTransform", "sizeDelta": [600, 150]}, {"type": "Image"}, {"type": "Button"}]})";
    // The fitter makes the content as high as its buttons, 10 x 150 = 1500 units, in a view of
    // 600. Top anchors and pivot make the anchored y equal the distance scrolled. Without inertia
    // the list stays where the drag ends, so positions can be compared at once.
    LoadUi(R"({"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [600, 600]}, {"type": "Image"},
        {"type": "RectMask2D"}, {"type": "ScrollRect", "content": "Canvas/View/Content", "movementType": "Clamped",
         "inertia": false}], "children": [{"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
         "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]}, {"type": "VerticalLayoutGroup", "childForceExpandHeight": false},
         {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], "children": [)" + items + "]}]}");
    Step();
    int clicks = 0;
    FindComponent<Button>("Canvas/View/Content/Level1")->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(UiDriver::Click("Canvas/View/Content/Level1"));
    EXPECT_EQ(clicks, 1);
    UiDriver::Drag("Canvas/View/Content/Level1", {0, 150});  // 200 units up
    // The press began on Level1, but having become a drag it gives no click.
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(Rt("Canvas/View/Content")->anchoredPosition().y, 200, 0.01);
    // Clamped at the end of the list, and what scrolled out is clipped away.
    UiDriver::Drag("Canvas/View/Content/Level3", {0, 2000});
    // 2000 pixels would be about 2667 units; the limit is 1500 - 600 = 900.
    EXPECT_NEAR(Rt("Canvas/View/Content")->anchoredPosition().y, 900, 0.01);
    // Level0 now lies wholly above the view, where the mask keeps it from being hit.
    EXPECT_NE(UiDriver::HitAt("Canvas/View/Content/Level0"), Find("Canvas/View/Content/Level0"));
}

}  // namespace
