/*
 * Supplies what concrete layout groups share: which children take part, cached size totals, and
 * the arithmetic that aligns and places a child. A derived group computes totals in
 * CalculateInput, read through Input, and places children with StartOffset and the SetChild
 * functions.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiWorld.h"

template <>
void ComponentReflection<LayoutGroup>::Describe(ComponentTypeBuilder<LayoutGroup>& r) {
    r.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

const LayoutGroup::AxisInput& LayoutGroup::Input(int axis) const {
    UiWorld* w = UiWorld::Of(gameObject());
    int pass = w ? w->layoutPass : 0;
    // Pass 0 or no UiWorld means there is no pass to cache for, so the totals are computed anew on
    // each call.
    if (inputPass_[axis] != pass || pass == 0) {
        input_[axis] = CalculateInput(axis);
        inputPass_[axis] = pass;
    }
    return input_[axis];
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        GameObject* go = t->gameObject();
        if (!go->activeSelf()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        auto* le = go->GetComponent<LayoutElement>();
        // A disabled LayoutElement does not take its object out of the layout.
        if (le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

Rect LayoutGroup::OwnRect() const {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt->rect() : Rect{};
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    // Reads the anchor as a 3 by 3 grid, columns first: value 5 gives 2 * 0.5 = 1 across and 1 *
    // 0.5 = 0.5 down.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = axis == 0 ? OwnRect().width : OwnRect().height;
    // Shares out the spare space by alignment: 200 available, 120 required, left padding 10 and
    // centred gives 10 + 40 = 50. Children that need too much make the spare part negative.
    return (axis == 0 ? padding.left : padding.top) + (available - required) * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    Vector2 sd = child->sizeDelta();
    if (axis == 0) sd.x = size;
    else sd.y = size;
    // The size must be set first, because the position is computed from sizeDelta and the pivot.
    child->SetSizeDelta(sd);
    SetChildPositionAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform* child, int axis, float pos) {
    Vector2 aMin = child->anchorMin(), aMax = child->anchorMax(), p = child->anchoredPosition();
    Vector2 sd = child->sizeDelta(), pivot = child->pivot();
    if (axis == 0) {
        // With both anchors on one edge, sizeDelta is the child's actual size and pos counts from
        // that edge.
        aMin.x = aMax.x = 0;
        p.x = pos + sd.x * pivot.x;
    } else {
        aMin.y = aMax.y = 1;
        // pos counts down while y points up: pos 10, height 40 and pivot 0.5 give -10 - 20 = -30.
        p.y = -pos - sd.y * (1 - pivot.y);
    }
    if (child->anchorMin() != aMin) child->SetAnchorMin(aMin);
    if (child->anchorMax() != aMax) child->SetAnchorMax(aMax);
    child->SetAnchoredPosition(p);
}
