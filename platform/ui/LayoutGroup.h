#pragma once
#include <vector>

#include "platform/ui/ILayoutElement.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/TextEnums.h"
#include "platform/ui/UiLayoutController.h"

class RectTransform;

// Base of the groups that place their active children (those with a RectTransform and
// not ignoring layout): it also reports the size the children need, so groups nest and
// content size fitters can wrap them.
class LayoutGroup : public UiLayoutController, public ILayoutElement {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float minWidth() const override { return Input(0).min; }
    float preferredWidth() const override { return Input(0).preferred; }
    float flexibleWidth() const override { return Input(0).flexible; }
    float minHeight() const override { return Input(1).min; }
    float preferredHeight() const override { return Input(1).preferred; }
    float flexibleHeight() const override { return Input(1).flexible; }

protected:
    struct AxisInput {
        float min = 0, preferred = 0, flexible = 0;
    };
    virtual AxisInput CalculateInput(int axis) const = 0;
    // This pass's totals (computed once per canvas pass and axis).
    const AxisInput& Input(int axis) const;
    std::vector<RectTransform*> RectChildren() const;
    Rect OwnRect() const;
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places a child from the parent's left (axis 0) or top (axis 1) edge.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildPositionAlongAxis(RectTransform* child, int axis, float pos);

private:
    mutable AxisInput input_[2];
    mutable int inputPass_[2] = {-1, -1};
};

template <>
void ComponentReflection<LayoutGroup>::Describe(ComponentTypeBuilder<LayoutGroup>& r);
