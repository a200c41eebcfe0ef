/*
 * Lines children up on one axis and fits each one separately on the other. CalculateInput combines
 * the sizes from ChildSizes into totals for the group, and SetChildrenAlongAxis shares out the
 * group's real size using those totals and the same ChildSizes. The two must agree on sizes,
 * spacing and padding, or the children will not fill the room that was asked for.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

template <>
void ComponentReflection<HorizontalOrVerticalLayoutGroup>::Describe(ComponentTypeBuilder<HorizontalOrVerticalLayoutGroup>& r) {
    r.Inherit<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& pref, float& flex) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // A child whose size is not controlled reports its present size as both minimum and preferred,
    // so its slot cannot shrink below it.
    if (!control) {
        min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        pref = min;
        flex = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        pref = LayoutUtility::GetPreferredSize(child, axis);
        flex = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children too: their slot grows while their own size stays.
    if (expand) flex = std::max(flex, 1.0f);
}

LayoutGroup::AxisInput HorizontalOrVerticalLayoutGroup::CalculateInput(int axis) const {
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    AxisInput in{pad, pad, 0};
    // True for axis 0 of a column and axis 1 of a row.
    bool across = vertical_ != (axis == 1);  // the axis the children are not lined up on
    std::vector<RectTransform*> children = RectChildren();
    for (RectTransform* c : children) {
        float mn, pf, fx;
        ChildSizes(c, axis, mn, pf, fx);
        if (across) {
            in.min = std::max(mn + pad, in.min);
            in.preferred = std::max(pf + pad, in.preferred);
            in.flexible = std::max(fx, in.flexible);
        } else {
            in.min += mn + spacing;
            in.preferred += pf + spacing;
            in.flexible += fx;
        }
    }
    // The loop added a spacing after each child, one too many: sizes 50 and 30 with spacing 10
    // need 90 plus padding.
    if (!across && !children.empty()) in.min -= spacing, in.preferred -= spacing;
    in.preferred = std::max(in.min, in.preferred);
    return in;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    std::vector<RectTransform*> children = RectChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    Rect own = OwnRect();
    float size = axis == 0 ? own.width : own.height;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float align = AlignmentOnAxis(axis);
    bool across = vertical_ != (axis == 1);
    auto childSize = [&](RectTransform* c) { return axis == 0 ? c->sizeDelta().x : c->sizeDelta().y; };

    if (across) {
        float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* c : children) {
            float mn, pf, fx;
            ChildSizes(c, axis, mn, pf, fx);
            // With an inner size of 100, minimum 20 and preferred 60, a child gets 60, or 100 if
            // it is flexible.
            float required = std::clamp(inner, mn, fx > 0 ? size : std::max(pf, mn));
            float start = StartOffset(axis, required);
            if (control) SetChildAlongAxis(c, axis, start, required);
            else SetChildPositionAlongAxis(c, axis, start + (required - childSize(c)) * align);
        }
        return;
    }
    const AxisInput& in = Input(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMultiplier = 0;
    // Room beyond the preferred total goes to flexible children by weight: size 300, preferred 200
    // and flexible 2 give 50 per unit. Without flexible children the whole line moves by the
    // alignment instead; StartOffset gets the total without padding.
    float surplus = size - in.preferred;
    if (surplus > 0) {
        if (in.flexible == 0) pos = StartOffset(axis, in.preferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else flexMultiplier = surplus / in.flexible;
    }
    // Between the totals, each child moves the same fraction from minimum to preferred: 100 and
    // 200 at size 150 give 0.5. Equal totals are handled apart to avoid dividing by zero.
    float minMaxLerp = in.min != in.preferred ? std::clamp((size - in.min) / (in.preferred - in.min), 0.0f, 1.0f) : 0.0f;
    for (RectTransform* c : children) {
        float mn, pf, fx;
        ChildSizes(c, axis, mn, pf, fx);
        float s = mn + (pf - mn) * minMaxLerp + fx * flexMultiplier;
        if (control) SetChildAlongAxis(c, axis, pos, s);
        else SetChildPositionAlongAxis(c, axis, pos + (s - childSize(c)) * align);
        pos += s + spacing;
    }
}
