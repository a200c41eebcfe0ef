/*
 * Keeps a number inside a range and mirrors it in the anchors of a fill and a handle rectangle. A
 * pointer position becomes a 0..1 share of the track and goes through SetNormalizedValue to Set,
 * which limits and stores it, moves the visuals and then may raise the event. Nothing here watches
 * the limits or the direction, so code that changes them must call UpdateVisuals or set the value
 * again.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

REGISTER_COMPONENT(Slider, "Slider") {
    r.Inherit<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works: min 10, max 0 and value 4 give -6
    // / -10 = 0.6.
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue + (maxValue - minValue) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::Set(float v, bool notify) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) {
        // The limits or direction may have changed although the value did not, so the visuals are
        // still refreshed, without an event.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    // Listeners run last, so they find the new value stored and the visuals updated.
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float nv = normalizedValue();
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    if (RectTransform* fill = fillRect.get()) {
        // The anchors start as the whole parent, and a Filled image keeps them so. Otherwise one
        // edge moves: 0.25 RightToLeft spans x from 0.75 to 1.
        Vector2 aMin{0, 0}, aMax{1, 1};
        auto* img = fill->gameObject()->GetComponent<Image>();
        if (img && img->type == Image::Type::Filled) {
            img->fillAmount = nv;
        } else if (vertical) {
            (reverse ? aMin.y : aMax.y) = reverse ? 1 - nv : nv;
        } else {
            (reverse ? aMin.x : aMax.x) = reverse ? 1 - nv : nv;
        }
        if (fill->anchorMin() != aMin) fill->SetAnchorMin(aMin);
        if (fill->anchorMax() != aMax) fill->SetAnchorMax(aMax);
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reverse ? 1 - nv : nv;
        Vector2 aMin = handle->anchorMin(), aMax = handle->anchorMax();
        if (vertical) aMin.y = aMax.y = at, aMin.x = 0, aMax.x = 1;
        else aMin.x = aMax.x = at, aMin.y = 0, aMax.y = 1;
        if (handle->anchorMin() != aMin) handle->SetAnchorMin(aMin);
        if (handle->anchorMax() != aMax) handle->SetAnchorMax(aMax);
    }
}

void Slider::FollowPointer(Vector2 screen) {
    RectTransform* area = handleRect ? handleRect->parentRect() : fillRect ? fillRect->parentRect() : nullptr;
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Rect r = area->worldRect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float span = vertical ? r.height : r.width;
    if (span <= 0) return;
    float t = vertical ? (screen.y - r.yMin()) / span : (screen.x - r.xMin()) / span;
    t = std::clamp(t, 0.0f, 1.0f);
    // On a track from x 100 to 300, a press at 150 gives 0.25, or 0.75 when reversed.
    SetNormalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FollowPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FollowPointer(e.position);
}

// The registered "value" field binds straight to value_ and skips Set, so the limits are applied
// here, silently.
void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(value_, false);
}
