/*
 * Scrolls a content rectangle inside a viewport by changing its anchored position. During a drag,
 * OnDrag places the content relative to the press point and LateUpdate measures its speed if
 * inertia is on; after release, LateUpdate carries that speed on, springs back or clamps. These
 * moves and SetNormalizedPosition go through SetContentPosition, which honours the axis switches,
 * refreshes the scrollbars and raises onValueChanged. Bounds are compared in the viewport's local
 * units.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

REGISTER_COMPONENT(ScrollRect, "ScrollRect") {
    r.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .Field("onValueChanged", &ScrollRect::onValueChanged);
}

namespace {

// A critically damped spring toward a target (the usual game-engine SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime, x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    return target + (change + temp) * e;
}

// Turns a pull past the end into a smaller visible one that approaches viewSize but does not reach
// it. A pull of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43; the sign follows
// overStretch.
float Rubber(float overStretch, float viewSize) {
    return (1 - 1 / ((std::fabs(overStretch) * 0.55f / std::max(viewSize, 1.0f)) + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = View();
    return v ? v->rect() : Rect{};
}

// The content's rectangle in the viewport's local units, grown to the view's size when
// smaller (so a short list stays at its top).
Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.get();
    if (!c) return {};
    Vector3 lp = c->transform()->localPosition();
    Rect r = c->rect();
    Rect b{lp.x + r.x, lp.y + r.y, r.width, r.height};
    Rect view = ViewBounds();
    Vector2 pivot = c->pivot();
    // The pivot decides which side the extra room goes to. Content 100 high with pivot y 1 in a
    // view of 300 has its bottom lowered by 200, so its top edge stays where it was.
    if (b.width < view.width) b.x -= (view.width - b.width) * pivot.x, b.width = view.width;
    if (b.height < view.height) b.y -= (view.height - b.height) * pivot.y, b.height = view.height;
    return b;
}

// The correction that closes a gap between content and view edges after a move by delta. If the
// content's left edge would be at -70 and the view's is at -100, off.x is -30. It is zero on a
// switched-off axis and when movement is unrestricted.
Vector2 ScrollRect::Offset(Vector2 delta) const {
    Vector2 off{};
    if (movementType == MovementType::Unrestricted) return off;
    Rect view = ViewBounds(), b = ContentBounds();
    if (horizontal) {
        float mn = b.xMin() + delta.x, mx = b.xMax() + delta.x;
        if (mn > view.xMin()) off.x = view.xMin() - mn;
        else if (mx < view.xMax()) off.x = view.xMax() - mx;
    }
    if (vertical) {
        float mn = b.yMin() + delta.y, mx = b.yMax() + delta.y;
        if (mx < view.yMax()) off.y = view.yMax() - mx;
        else if (mn > view.yMin()) off.y = view.yMin() - mn;
    }
    return off;
}

Vector2 ScrollRect::LocalPoint(Vector2 screen) const {
    RectTransform* v = View();
    if (!v) return {};
    // Maps the point by its share of the world rectangle, which undoes canvas scaling; an empty
    // world rectangle would divide by zero, hence the check.
    Rect wr = v->worldRect(), lr = v->rect();
    if (wr.width <= 0 || wr.height <= 0) return {};
    return {lr.xMin() + (screen.x - wr.xMin()) / wr.width * lr.width, lr.yMin() + (screen.y - wr.yMin()) / wr.height * lr.height};
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    // Stopping here keeps listeners quiet when nothing moved, for example on a drag along a locked
    // axis.
    if (p == cur) return;
    // Must come before the two calls below: it syncs the transform from which they read the
    // content's bounds.
    c->SetAnchoredPosition(p);
    UpdateScrollbars();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    dragStartPointer_ = LocalPoint(e.pressPosition);  // the drag counts from the press, not the threshold
    dragStartContent_ = content->anchoredPosition();
    velocity_ = {};
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    // Counted from the start of the drag, not from the last event, so resistance does not build up
    // and pulling back retraces the same path.
    Vector2 pos = dragStartContent_ + (LocalPoint(e.position) - dragStartPointer_);
    Vector2 off = Offset(pos - content->anchoredPosition());
    // Puts the content exactly at the end. Elastic movement then gives back the softened part: 100
    // past the end in a view of 200 shows as about 43 past it.
    pos += off;
    Rect view = ViewBounds();
    if (movementType == MovementType::Elastic) {
        if (off.x != 0) pos.x -= Rubber(off.x, view.width);
        if (off.y != 0) pos.y -= Rubber(off.y, view.height);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 pos = c->anchoredPosition();
    if (!dragging_ && dt > 0) {
        Vector2 off = Offset({});
        Vector2 next = pos;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            float& p = axis == 0 ? next.x : next.y;
            float o = axis == 0 ? off.x : off.y;
            if (movementType == MovementType::Elastic && o != 0) {
                p = SmoothDamp(p, p + o, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising to the power dt makes the slowdown independent of frame rate: two
                // half-second frames at 0.135 keep about 0.367 each, 0.135 together.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) next += Offset(next - pos);
        if (next != pos) SetContentPosition(next);
    }
    // Smooths the drag speed that inertia will use after release. A frame of 0.02 s takes in 20%
    // of the new reading, one of 0.1 s or more takes it whole. hasPrev_ skips the first frame,
    // which has no earlier position to compare.
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        Vector2 fresh = (pos - prevPosition_) / dt;
        velocity_ = velocity_ + (fresh - velocity_) * std::min(1.0f, dt * 10);
    }
    prevPosition_ = c->anchoredPosition();
    hasPrev_ = true;
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect view = ViewBounds(), b = ContentBounds();
    auto norm = [](float viewMin, float contentMin, float contentSize, float viewSize) {
        // Content that fits has no scroll range to divide by, so it reports one end or the other.
        if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
        return (viewMin - contentMin) / (contentSize - viewSize);
    };
    return {norm(view.xMin(), b.xMin(), b.width, view.width), norm(view.yMin(), b.yMin(), b.height, view.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    RectTransform* c = content.get();
    if (!c) return;
    Rect view = ViewBounds(), b = ContentBounds();
    Vector2 pos = c->anchoredPosition();
    // The inverse of normalizedPosition: with content 500 wide in a view of 200, n.x = 0.5 puts
    // the content's left edge 150 before the view's. An axis whose content fits is left alone.
    if (b.width > view.width) pos.x += (view.xMin() - (b.width - view.width) * n.x) - b.xMin();
    if (b.height > view.height) pos.y += (view.yMin() - (b.height - view.height) * n.y) - b.yMin();
    velocity_ = {};
    SetContentPosition(pos);
}

void ScrollRect::UpdateScrollbars() {
    Rect view = ViewBounds(), b = ContentBounds();
    Vector2 n = normalizedPosition();
    if (Scrollbar* s = horizontalScrollbar.get()) {
        s->SetSize(b.width > 0 ? std::clamp(view.width / b.width, 0.0f, 1.0f) : 1);
        // Set without notifying, so a listener that scrolls from the bar's event is not called
        // back by the scroll itself.
        s->SetValueWithoutNotify(n.x);
    }
    if (Scrollbar* s = verticalScrollbar.get()) {
        s->SetSize(b.height > 0 ? std::clamp(view.height / b.height, 0.0f, 1.0f) : 1);
        s->SetValueWithoutNotify(n.y);
    }
}
