/*
 * Loads layout groups and size fitters from JSON and compares the resulting rectangles with values
 * worked out from padding, spacing and cell size. Children come from a generator of plain boxes,
 * and their positions are converted to top-left coordinates with y pointing down, so expected
 * values read like the layout itself. Sizes depend on a layout pass: the position helper forces
 * one, and the test that adds children later steps a frame before reading.
 */
#include <gtest/gtest.h>

#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTest.h"

namespace {

class LayoutTest : public UiTest {
protected:
    // Child i's rectangle in the group's local units (origin at the group's top-left).
    Rect InGroup(const std::string& group, int i) {
        // Without a pass first, the rectangles could still be those from before the last change.
        Canvas::ForceUpdateCanvases();
        RectTransform* g = Rt(group);
        RectTransform* c = g->transform()->GetChild(i)->gameObject()->GetComponent<RectTransform>();
        Vector3 lp = c->transform()->localPosition();
        Rect r = c->rect(), gr = g->rect();
        // localPosition is the child's pivot and both rects are relative to their own pivots, with
        // y up. With centred pivots, a 290 x 80 child at (0, 240) in a 300 x 600 group gives x = 0
        // - 145 + 150 = 5 and y = 300 - (240 + 40) = 20.
        return {lp.x + r.x - gr.xMin(), gr.yMax() - (lp.y + r.yMax()), r.width, r.height};
    }
    // Builds n objects named B0, B1 and so on, joined by commas with none at the end, ready to go
    // inside a "children" array; n = 0 gives an empty string.
    static std::string Boxes(int n, float w, float h) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += std::string(i ? "," : "") + R"({"name": "B)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform", "sizeDelta": [)" +
                   std::to_string(w) + ", " + std::to_string(h) + "]}]}";
        return out;
    }
};

TEST_F(LayoutTest, VerticalAndHorizontalGroupsLineChildrenUp) {
    LoadUi(R"({"name": "Column", "components": [{"type": "RectTransform", "sizeDelta": [300, 600]},
        {"type": "VerticalLayoutGroup", "spacing": 10, "padding": [5, 5, 20, 0], "childControlWidth": true,
         "childForceExpandHeight": false}], "children": [)" + Boxes(3, 50, 80) + R"(]},
        {"name": "Row", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]},
        {"type": "HorizontalLayoutGroup", "spacing": 20, "childControlWidth": true, "childControlHeight": true}],
         "children": [)" + Boxes(2, 10, 10) + "]}");
    // The width is 300 less 5 of padding on either side. Heights are not controlled and stay 80,
    // so each child starts 80 + 10 below the one before, beginning at the top padding of 20.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(InGroup("Canvas/Column", i), (Rect{5, 20 + 90.0f * i, 290, 80})) << i;
    // Force-expanded flexible children share the row.
    EXPECT_EQ(InGroup("Canvas/Row", 0), (Rect{0, 0, 190, 100}));
    // The width is (400 - 20) / 2 = 190, and the second child starts at 190 + 20. The boxes' own
    // 10 x 10 is overridden in both directions.
    EXPECT_EQ(InGroup("Canvas/Row", 1), (Rect{210, 0, 190, 100}));
}

TEST_F(LayoutTest, GridFillsRowsOfCellsFromItsStartCorner) {
    LoadUi(R"({"name": "Grid", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
        {"type": "GridLayoutGroup", "cellSize": [100, 50], "spacing": [10, 5], "constraint": "FixedColumnCount",
         "constraintCount": 3}], "children": [)" + Boxes(5, 1, 1) + "]}");
    // Columns are 100 + 10 apart and rows 50 + 5. Child 4 is the second in the second row: (110,
    // 55).
    const Rect expected[] = {{0, 0, 100, 50}, {110, 0, 100, 50}, {220, 0, 100, 50}, {0, 55, 100, 50}, {110, 55, 100, 50}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(InGroup("Canvas/Grid", i), expected[i]) << i;
}

TEST_F(LayoutTest, ContentSizeFitterGrowsTheListWithItsChildren) {
    // The height starts at 0, so whatever is measured below comes from the fitter.
    LoadUi(R"({"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
        "pivot": [0.5, 1], "sizeDelta": [0, 0]}, {"type": "GridLayoutGroup", "cellSize": [200, 120], "spacing": [20, 30],
         "padding": [0, 0, 10, 10], "constraint": "FixedColumnCount", "constraintCount": 3},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], "children": [)" + Boxes(3, 1, 1) + "]}");
    // Three cells fill one row: 10 + 120 + 10.
    EXPECT_FLOAT_EQ(Rt("Canvas/Content")->rect().height, 140);
    // New level buttons join the list: it is taller at the next pass.
    GameObject* b0 = Find("Canvas/Content/B0");
    for (int i = 0; i < 4; ++i) Object::Instantiate(b0, Find("Canvas/Content")->transform());
    Step();
    // Seven children in three columns need three rows, the last holding a single cell: 440 in all.
    EXPECT_FLOAT_EQ(Rt("Canvas/Content")->rect().height, 10 + 120 * 3 + 30 * 2 + 10);
}

TEST_F(LayoutTest, FittedTextTakesItsPreferredSize) {
    LoadUi(R"({"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]},
        {"type": "Text", "text": "Garage", "fontSize": 40}, {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize",
         "verticalFit": "PreferredSize"}]})");
    auto* t = FindComponent<Text>("Canvas/Label");
    Rect r = Rt("Canvas/Label")->rect();
    // The label starts at 10 x 10, so a preferred width above 100 shows that the fitter really had
    // to resize it.
    EXPECT_GT(t->preferredWidth(), 100);
    EXPECT_FLOAT_EQ(r.width, t->preferredWidth());
    EXPECT_FLOAT_EQ(r.height, t->preferredHeight());
}

}  // namespace
