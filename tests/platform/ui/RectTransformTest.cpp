/*
 * Checks how anchors, pivot, size and anchored position place a rectangle, and how the canvas
 * scale turns it into pixels. Scenes are loaded as JSON through the UiTest fixture, and the
 * results are compared with numbers worked out for a 540 x 960 window at 0.75 pixels per unit. The
 * y axis points up in both spaces, so a rectangle starts at its lower-left corner.
 */
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/ui/CanvasScaler.h"
#include "tests/platform/ui/UiTest.h"

namespace {

struct RectCase {
    const char* name;
    const char* rect;  // RectTransform fields
    Rect local;        // reference units from the pivot
    Rect screen;       // pixels
};

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchorsPivotSizeAndPositionPlaceTheRectangle) {
    // The first case traced: 200 x 100 units become 150 x 75 pixels, and centred on (270, 480)
    // they start at 270 - 75 = 195 and 480 - 37.5 = 442.5.
    const RectCase cases[] = {
        {"centred", R"("sizeDelta": [200, 100])", {-100, -50, 200, 100}, {195, 442.5f, 150, 75}},
        {"centred, moved", R"("sizeDelta": [200, 100], "anchoredPosition": [40, -80])", {-100, -50, 200, 100}, {225, 382.5f, 150, 75}},
        {"stretched with margins", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -100])",
         {-340, -590, 680, 1180}, {15, 37.5f, 510, 885}},
        {"top-left corner", R"("anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [120, 60], "anchoredPosition": [20, -30])",
         {0, -60, 120, 60}, {15, 892.5f, 90, 45}},
        {"bottom strip", R"("anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 200])",
         {-360, 0, 720, 200}, {0, 0, 540, 150}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadUi(std::string(R"({"name": "R", "components": [{"type": "RectTransform", )") + c.rect + "}]}");
        EXPECT_EQ(Rt("Canvas/R")->rect(), c.local);
        Rect w = WorldRect("Canvas/R");
        EXPECT_NEAR(w.x, c.screen.x, 1e-3);
        EXPECT_NEAR(w.y, c.screen.y, 1e-3);
        EXPECT_NEAR(w.width, c.screen.width, 1e-3);
        EXPECT_NEAR(w.height, c.screen.height, 1e-3);
    }
}

TEST_F(RectTransformTest, ScalerMapsThePortraitReferenceToTheScreen) {
    // A match of 0 takes the width ratio and 1 the height ratio: 1080 x 2400 gives 1080 / 720 =
    // 1.5 or 2400 / 1280 = 1.875.
    struct Case {
        int w, h;
        float match;
        float scale;
    } cases[] = {{720, 1280, 0, 1}, {540, 960, 0, 0.75f}, {1080, 1920, 0.5f, 1.5f}, {1080, 2400, 0, 1.5f}, {1080, 2400, 1, 1.875f},
                 {1280, 720, 1, 0.5625f}};
    CanvasScaler s;
    for (const Case& c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ScaleFor(c.w, c.h), c.scale, 1e-4) << c.w << "x" << c.h;
    }
    LoadUi("");
    EXPECT_FLOAT_EQ(FindComponent<Canvas>("Canvas")->scaleFactor(), 0.75f);
    // The canvas measures itself in reference units: 540 / 0.75 = 720 and 960 / 0.75 = 1280.
    EXPECT_EQ(FindComponent<Canvas>("Canvas")->size(), (Vector2{720, 1280}));
}

TEST_F(RectTransformTest, MovingTheTransformShiftsTheAnchoredPositionAndSurvivesTheParentsChanges) {
    LoadUi(R"({"name": "Parent", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}], "children": [
        {"name": "Child", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [50, 50]}]}]})");
    RectTransform* child = Rt("Canvas/Parent/Child");
    EXPECT_EQ(child->transform()->localPosition(), (Vector3{200, 200, 0}));
    // A tween moves it in world pixels: the anchored position follows.
    Vector3 p = child->transform()->position();
    child->transform()->SetPosition({p.x - 30, p.y + 15, 0});
    // -30 and +15 pixels divided by 0.75 are -40 and 20 units.
    EXPECT_EQ(child->anchoredPosition(), (Vector2{-40, 20}));
    // The parent grows: the child stays at its corner, keeping the offset.
    Rt("Canvas/Parent")->SetSizeDelta({600, 400});
    Canvas::ForceUpdateCanvases();
    // The corner is now at (300, 200) from the parent's centre, plus the offset (-40, 20).
    EXPECT_EQ(child->transform()->localPosition(), (Vector3{260, 220, 0}));
    child->Stretch();
    EXPECT_EQ(child->rect(), (Rect{-300, -200, 600, 400}));
}

}  // namespace
