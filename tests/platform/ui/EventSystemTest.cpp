/*
 * Checks which UI object receives a pointer event and what a button then reports. A test loads two
 * overlapping buttons whose clicks feed two counters, sends a pointer event, and compares the
 * counters with what a hit test at the same point returns. Events arrive by three routes: the
 * UiDriver helpers, direct EventSystem calls, and an InputState that is either read by a stepped
 * frame or handed to ProcessInput. The counters live in the fixture and keep their values across
 * loads, so a test that loads again must reset them or know what they hold.
 */
#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "tests/platform/ui/UiTest.h"

namespace {

class EventSystemTest : public UiTest {
protected:
    // Two overlapping buttons; "Top" is drawn last.
    void LoadPair(const std::string& topExtra = "", const std::string& moreRoots = "") {
        // topExtra is spliced into Top's component array straight after the Button, so a non-empty
        // value has to begin with a comma. moreRoots goes to LoadUi separately and yields objects
        // beside the Canvas, such as "Popup".
        LoadUi(R"({"name": "Bottom", "components": [{"type": "RectTransform", "sizeDelta": [300, 200]}, {"type": "Image"},
                   {"type": "Button"}]},
                  {"name": "Top", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"}, {"type": "Button"})" +
                   topExtra + "]}",
               moreRoots);
        Count("Canvas/Bottom", bottom_);
        Count("Canvas/Top", top_);
    }
    // The listener holds a reference to the caller's counter, so n must outlive the button. A path
    // without a Button adds no listener and leaves the counter alone.
    void Count(const std::string& path, int& n) {
        if (auto* b = FindComponent<Button>(path)) b->onClick.AddListener([&n] { ++n; });
    }
    int bottom_ = 0, top_ = 0;
};

TEST_F(EventSystemTest, TheTopmostTargetTakesThePressAndBlocksWhatLiesBelow) {
    LoadPair();
    EXPECT_TRUE(UiDriver::Click("Canvas/Top"));
    // The refused click is still delivered at that point and lands on Top, which is why top_ is 2
    // below after one successful click.
    EXPECT_FALSE(UiDriver::Click("Canvas/Bottom")) << "the bottom button's centre is under the top one";
    EXPECT_EQ(UiDriver::lastError(), "Canvas/Bottom is covered by Canvas/Top");
    EXPECT_EQ(top_, 2);
    EXPECT_EQ(bottom_, 0);
    // Its uncovered edge still reacts.
    Rect r = WorldRect("Canvas/Bottom");
    // Both buttons share a centre, so Bottom (300 x 200) sticks out 50 units past Top (200 x 100)
    // on every side; 5 pixels in from its corner is clear of Top.
    UiDriver::PressAt({r.x + 5, r.y + 5});
    UiDriver::ReleaseAt({r.x + 5, r.y + 5});
    EXPECT_EQ(bottom_, 1);
}

TEST_F(EventSystemTest, WithoutAPictureAHitTestSeesTheScreenAsItIsWhenAsked) {
    // The old engine is destroyed before the new one is built; assigning over it directly would
    // have both alive during construction.
    engine_.reset();
    EngineConfig config = MakeConfig();
    config.drawsNothing = true;
    engine_ = std::make_unique<Engine>(config);
    LoadPair();
    // Taken once and reused throughout, since Bottom never moves; only Top leaves this point and
    // returns to it.
    const Vector2 centre = WorldRect("Canvas/Bottom").center();
    Step();
    ASSERT_EQ(EventSystem::RaycastTopmost(centre), Find("Canvas/Top"));
    // Moved during a frame that lays nothing out: the hit test after it still sees the move.
    Rt("Canvas/Top")->SetAnchoredPosition({0, 400});
    Step();
    EXPECT_EQ(EventSystem::RaycastTopmost(centre), Find("Canvas/Bottom"));
    Rt("Canvas/Top")->SetAnchoredPosition({0, 0});
    Step(3);
    EventSystem::PointerDown(PointerEventData::kHarness, centre);
    EventSystem::PointerUp(PointerEventData::kHarness, centre);
    EXPECT_EQ(top_, 1);
    EXPECT_EQ(bottom_, 0);
}

TEST_F(EventSystemTest, WhatDoesNotCatchPointersLetsThemThrough) {
    struct Case {
        const char* name;
        const char* top;     // extra components or fields for the top button
        bool topCatches;
    } cases[] = {
        {"raycast target", "", true},
        {"not a raycast target", R"(, {"type": "CanvasGroup", "blocksRaycasts": false})", false},
        {"not interactable: still blocks", R"(, {"type": "CanvasGroup", "interactable": false})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Listeners are added anew by the next load, but the counts of the previous case would
        // otherwise carry over.
        bottom_ = top_ = 0;
        LoadPair(c.top);
        UiDriver::Click("Canvas/Top");
        EXPECT_EQ(UiDriver::HitAt("Canvas/Top") == Find("Canvas/Top"), c.topCatches);
        // A click that Top does not catch reaches Bottom and counts there once. A non-interactable
        // Top swallows it, so neither counter moves.
        EXPECT_EQ(bottom_, c.topCatches ? 0 : 1);
    }
    // An image without raycastTarget and an inactive object never block.
    LoadPair();
    FindComponent<Graphic>("Canvas/Top")->raycastTarget = false;
    EXPECT_TRUE(UiDriver::Click("Canvas/Bottom"));
    // Restored so that the next click on Bottom can only get through because Top is inactive.
    FindComponent<Graphic>("Canvas/Top")->raycastTarget = true;
    Find("Canvas/Top")->SetActive(false);
    EXPECT_TRUE(UiDriver::Click("Canvas/Bottom"));
    // The last case of the loop left bottom_ at 0, so the 2 comes from the two clicks above.
    EXPECT_EQ(bottom_, 2);
    EXPECT_FALSE(UiDriver::Click("Canvas/Top"));
    EXPECT_EQ(UiDriver::lastError(), "Canvas/Top is not active");
}

TEST_F(EventSystemTest, AHigherCanvasCoversTheOthers) {
    // Shade is anchored to all four corners with no size offset, so it fills the popup's canvas.
    // It is half transparent and has no button, yet it still takes the hit.
    LoadPair("", R"({"name": "Popup", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 5},
        {"type": "CanvasScaler"}], "children": [{"name": "Shade", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image", "color": "#00000080"}]}]})");
    EXPECT_FALSE(UiDriver::Click("Canvas/Top"));
    EXPECT_EQ(UiDriver::HitAt("Canvas/Top"), Find("Popup/Shade"));
    EXPECT_EQ(top_, 0);
    // Only the order changes: at 5 the popup lies above the main canvas, at -1 below it, and the
    // same click gets through.
    FindComponent<Canvas>("Popup")->sortingOrder = -1;
    EXPECT_TRUE(UiDriver::Click("Canvas/Top"));
}

TEST_F(EventSystemTest, ButtonsReportPressReleaseAndClickInOrder) {
    LoadPair();
    auto* b = FindComponent<Button>("Canvas/Top");
    std::vector<std::string> seen;
    b->onPointerDown.AddListener([&] { seen.push_back("down"); });
    b->onPointerUp.AddListener([&] { seen.push_back("up"); });
    b->onClick.AddListener([&] { seen.push_back("click"); });
    EXPECT_TRUE(UiDriver::Press("Canvas/Top"));
    EXPECT_EQ(seen, (std::vector<std::string>{"down"}));
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_TRUE(UiDriver::Release("Canvas/Top"));
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click"}));
    // Released somewhere else: no click.
    seen.clear();
    UiDriver::Press("Canvas/Top");
    // The corner is well away from the centred button. The release is still reported to the button
    // that took the press, but without a click.
    UiDriver::ReleaseAt({2, 2});
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
    // Not interactable: dimmed, silent.
    seen.clear();
    b->interactable = false;
    Step();
    EXPECT_EQ(b->targetGraphic->stateTint(), b->colors.disabledColor);
    // No listener runs, not even for down and up, and the untouched bottom_ shows that Top still
    // blocks.
    UiDriver::Click("Canvas/Top");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(bottom_, 0);
}

TEST_F(EventSystemTest, MouseAndTouchesDriveButtonsThroughTheInputState) {
    LoadPair();
    Vector2 at = UiDriver::CenterOf("Canvas/Top");
    // A reference to the live input state: what is written here is read by the frames that Step
    // runs, so press and release need a frame each.
    InputState& in = Input::State();
    in.mousePosition = at;
    in.mouse[0] = true;
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    in.mouse[0] = false;
    Step();
    EXPECT_EQ(top_, 1);
    // A finger down for a frame, then gone.
    in.touches.push_back({7, at, Touch::Began});
    Step();
    // No Ended phase is ever sent; the finger's absence from the list counts as its release and
    // completes the click.
    in.touches.clear();
    Step();
    EXPECT_EQ(top_, 2);
    // A tap shorter than a frame arrives already ended; a cancelled touch never clicks.
    InputState frame;
    // Finger 8 was never seen to begin, so this single entry has to act as both press and release.
    frame.touches.push_back({8, at, Touch::Ended});
    EventSystem::ProcessInput(frame);
    EXPECT_EQ(top_, 3);
    frame.touches = {{9, at, Touch::Began}};
    EventSystem::ProcessInput(frame);
    frame.touches = {{9, at, Touch::Canceled}};
    EventSystem::ProcessInput(frame);
    EXPECT_EQ(top_, 3);
    EXPECT_EQ(bottom_, 0);
}

}  // namespace
