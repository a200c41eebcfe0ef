/*
 * Places the children in equal cells, with columns and rows taken from the constraint, the child
 * count or the group's own size. CalculateInput reports how much room the grid needs on an axis.
 * SetCellsAlongAxis then works in two calls: axis 0 only sets anchors and sizes, axis 1 sets the
 * positions on both axes, so the horizontal call has to come first.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/ui/RectTransform.h"

REGISTER_COMPONENT(GridLayoutGroup, "GridLayoutGroup") {
    r.Inherit<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

namespace {
// Division rounded up for counts: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. A divisor of
// 0 or less returns the count itself.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

LayoutGroup::AxisInput GridLayoutGroup::CalculateInput(int axis) const {
    int count = static_cast<int>(RectChildren().size());
    int fixed = std::max(constraintCount, 1);
    if (axis == 0) {
        int minCols = 1, prefCols = 1;
        if (constraint == Constraint::FixedColumnCount) minCols = prefCols = fixed;
        else if (constraint == Constraint::FixedRowCount) minCols = prefCols = CeilDiv(count, fixed);
        else prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        // There is one gap fewer than columns, so one spacing comes off: 3 columns of 100 with
        // spacing 10 take 110 * 3 - 10 = 320 plus padding.
        auto width = [&](int cols) { return padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(cols) - spacing.x; };
        return {width(minCols), width(std::max(prefCols, 1)), -1};
    }
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) rows = CeilDiv(count, fixed);
    else if (constraint == Constraint::FixedRowCount) rows = fixed;
    else {
        // The row count depends on the group's width, so the width must be settled before the
        // vertical input is calculated.
        float w = OwnRect().width;
        int cols = std::max(1, static_cast<int>(std::floor((w - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        rows = CeilDiv(count, cols);
    }
    float h = padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
    return {h, h, -1};
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    std::vector<RectTransform*> children = RectChildren();
    int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes first; positions once both axes are known.
        for (RectTransform* c : children) {
            c->SetAnchorMin({0, 1});
            c->SetAnchorMax({0, 1});
            c->SetSizeDelta(cellSize);
        }
        return;
    }
    Rect own = OwnRect();
    int fixed = std::max(constraintCount, 1);
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = fixed;
        cellsY = CeilDiv(count, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = fixed;
        cellsX = CeilDiv(count, cellsY);
    } else {
        cellsX = cellSize.x + spacing.x <= 0 ? INT_MAX
                 : std::max(1, static_cast<int>(std::floor((own.width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        cellsY = cellSize.y + spacing.y <= 0 ? INT_MAX
                 : std::max(1, static_cast<int>(std::floor((own.height - padding.vertical() + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
    }
    // Reads the corner from the enum's order (odd is right, 2 and up is lower), so the enumerators
    // must keep their order.
    int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMain = cellsX;
        // Only occupied cells count for alignment: 2 children where 5 columns fit make a block 2
        // wide.
        actualX = std::clamp(cellsX, 1, std::max(count, 1));
        actualY = std::clamp(cellsY, 1, std::max(CeilDiv(count, perMain), 1));
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(count, 1));
        actualX = std::clamp(cellsX, 1, std::max(CeilDiv(count, perMain), 1));
    }
    float needX = static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x;
    float needY = static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y;
    float startX = StartOffset(0, needX), startY = StartOffset(1, needY);
    for (int i = 0; i < count; ++i) {
        int px = startAxis == Axis::Horizontal ? i % perMain : i / perMain;
        int py = startAxis == Axis::Horizontal ? i / perMain : i % perMain;
        // Mirrors inside the occupied block: with 3 columns, column 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0, startX + (cellSize.x + spacing.x) * static_cast<float>(px), cellSize.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1, startY + (cellSize.y + spacing.y) * static_cast<float>(py), cellSize.y);
    }
}
