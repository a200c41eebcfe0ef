/*
 * Shows a value and a size as a handle placed on a track by its anchors, and turns drags back into
 * values. Pointer events go through FollowPointer to SetValue; Set clamps and snaps the value,
 * redraws the handle and then notifies. A press alone does not move the value, only a drag does.
 */
#include "platform/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

REGISTER_COMPONENT(Scrollbar, "Scrollbar") {
    r.Inherit<Selectable>()
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("direction", &Scrollbar::direction)
        .Field("value", &Scrollbar::value_)
        .Field("size", &Scrollbar::size_)
        .Field("numberOfSteps", &Scrollbar::numberOfSteps)
        .Field("onValueChanged", &Scrollbar::onValueChanged);
}

void Scrollbar::Set(float v, bool notify) {
    v = std::clamp(v, 0.0f, 1.0f);
    // With 5 steps the values are quarters: 0.4 * 4 = 1.6 rounds to 2, giving 0.5. The change test
    // comes after this, so moves within one step raise no event.
    if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    // The handle travels over what its size leaves free: value 0.5 with size 0.2 covers 0.4 to
    // 0.6.
    float start = value_ * (1 - size_), end = start + size_;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // Mirroring swaps the ends too, so start stays the lower anchor: 0.1 to 0.3 becomes 0.7 to
    // 0.9.
    if (reverse) std::swap(start, end), start = 1 - start, end = 1 - end;
    Vector2 aMin{0, 0}, aMax{1, 1};
    if (direction == Direction::BottomToTop || direction == Direction::TopToBottom) aMin.y = start, aMax.y = end;
    else aMin.x = start, aMax.x = end;
    if (h->anchorMin() != aMin) h->SetAnchorMin(aMin);
    if (h->anchorMax() != aMax) h->SetAnchorMax(aMax);
}

void Scrollbar::FollowPointer(Vector2 screen) {
    RectTransform* track = handleRect ? handleRect->parentRect() : GetComponent<RectTransform>();
    if (!track) return;
    Rect r = track->worldRect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float span = vertical ? r.height : r.width;
    // A handle that fills the track has no travel, and 1 - size_ would be a zero divisor below.
    if (span <= 0 || size_ >= 1) return;
    float t = vertical ? (screen.y - r.yMin()) / span : (screen.x - r.xMin()) / span;
    if (reverse) t = 1 - t;
    // Undoes the placement in UpdateVisuals: a pointer at 0.5 with size 0.2 and grab offset 0.1
    // gives 0.4 / 0.8 = 0.5, which centres the handle under the pointer.
    SetValue((t - grabOffset_) / (1 - size_));
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    grabOffset_ = size_ * 0.5f;
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    grabOffset_ = size_ * 0.5f;
    FollowPointer(e.position);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FollowPointer(e.position);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}
