#pragma once
#include "platform/core/Vector2.h"
#include "platform/ui/LayoutGroup.h"

// Children in cells of one size, filling rows (or columns) from a start corner; the
// number of columns or rows may be fixed or follow the group's size.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

protected:
    AxisInput CalculateInput(int axis) const override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);
};

LINERACER_UI_ENUM_CODEC(GridLayoutGroup::Corner, "UpperLeft", "UpperRight", "LowerLeft", "LowerRight")
LINERACER_UI_ENUM_CODEC(GridLayoutGroup::Axis, "Horizontal", "Vertical")
LINERACER_UI_ENUM_CODEC(GridLayoutGroup::Constraint, "Flexible", "FixedColumnCount", "FixedRowCount")
