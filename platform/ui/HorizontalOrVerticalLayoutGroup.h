#pragma once
#include "platform/ui/LayoutGroup.h"

// Children in a row or a column with spacing. With childControl the group sets the
// children's sizes from their min, preferred and flexible sizes; otherwise it keeps their
// sizes and only places them. Force-expand hands spare space out evenly.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool childControlWidth = false, childControlHeight = false;
    bool reverseArrangement = false;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    AxisInput CalculateInput(int axis) const override;
    void SetChildrenAlongAxis(int axis);
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

private:
    void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    bool vertical_;
};

template <>
void ComponentReflection<HorizontalOrVerticalLayoutGroup>::Describe(ComponentTypeBuilder<HorizontalOrVerticalLayoutGroup>& r);
