/*
 * Works out a rectangle from anchors, pivot and size delta, and keeps the object's Transform at
 * the matching place. Sizes depend on the parent chain: rect() recurses up to a rectangle with no
 * parent, or one driven by the canvas, and RectIn applies the anchors on the way back. SyncIn
 * writes the local position and remembers it in lastWritten_; a later difference between that and
 * the transform is an outside move, which counts towards the anchored position. The single-field
 * setters therefore absorb first, then edit, then sync.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

REGISTER_COMPONENT(RectTransform, "RectTransform") {
    r.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_);
}

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 XY(Vector3 v) { return {v.x, v.y}; }
}  // namespace

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// Without a parent, or when driven by the canvas, the size is sizeDelta_ alone. In a parent 400
// wide, anchors 0 to 1 and a size delta of -20 give a width of 380; a pivot of 0.5 then puts the
// left edge at -190.
Rect RectTransform::RectIn(const Rect* parent) const {
    Vector2 parentSize = parent && !drivenByCanvas_ ? parent->size() : Vector2{};
    Vector2 size = Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReferenceIn(const Rect* parent) const {
    if (!parent || drivenByCanvas_) return {};
    // The pivot picks a point between the two anchors: anchors 0.2 and 0.6 with pivot 0.5 give
    // 0.4. In a parent 400 wide with a centred pivot, min x is -200, so the reference is -200 +
    // 160 = -40.
    Vector2 anchor = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return parent->min() + Mul(parent->size(), anchor);
}

Rect RectTransform::rect() const {
    RectTransform* parent = drivenByCanvas_ ? nullptr : parentRect();
    if (!parent) return RectIn(nullptr);
    Rect pr = parent->rect();
    return RectIn(&pr);
}

Vector2 RectTransform::AnchorReference() const {
    RectTransform* parent = drivenByCanvas_ ? nullptr : parentRect();
    if (!parent) return {};
    Rect pr = parent->rect();
    return AnchorReferenceIn(&pr);
}

Vector2 RectTransform::anchoredPosition() const {
    if (!written_ || drivenByCanvas_) return anchoredPosition_;
    // Includes an outside move that has not been absorbed yet, without storing it.
    return anchoredPosition_ + (XY(transform()->localPosition()) - lastWritten_);
}

void RectTransform::Absorb() {
    if (!written_ || drivenByCanvas_) return;
    Vector2 current = XY(transform()->localPosition());
    anchoredPosition_ += current - lastWritten_;
    lastWritten_ = current;
}

void RectTransform::Sync() {
    if (drivenByCanvas_) return;
    RectTransform* parent = parentRect();
    if (!parent) return SyncIn(nullptr);
    Rect pr = parent->rect();
    SyncIn(&pr);
}

void RectTransform::SyncIn(const Rect* parent) {
    if (drivenByCanvas_) return;
    Transform* t = transform();
    Vector3 lp = t->localPosition();
    Vector2 current = XY(lp);
    if (written_ && current != lastWritten_) anchoredPosition_ += current - lastWritten_;
    Vector2 want = AnchorReferenceIn(parent) + anchoredPosition_;
    if (!written_ || want != current) t->SetLocalPosition({want.x, want.y, lp.z});
    lastWritten_ = want;
    written_ = true;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Absorb();
    anchorMin_ = v;
    Sync();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Absorb();
    anchorMax_ = v;
    Sync();
}
void RectTransform::SetPivot(Vector2 v) {
    Absorb();
    pivot_ = v;
    Sync();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Absorb();
    sizeDelta_ = v;
    Sync();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    // The absorbed position is overwritten at once, but Absorb also brings lastWritten_ up to
    // date; without that, Sync would add the outside move on top of v.
    Absorb();
    anchoredPosition_ = v;
    Sync();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vector2{1, 1} - pivot_); }

// Moves the lower-left corner and leaves the upper-right in place. With pivot 0.5, size delta 100
// and position 0, offsetMin is -50; setting it to -30 gives size delta 80 and position 10, so
// offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Vector2 size = sizeDelta_ - offset;
    Vector2 pos = anchoredPosition() + Mul(offset, Vector2{1, 1} - pivot_);
    sizeDelta_ = size;
    SetAnchoredPosition(pos);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Vector2 size = sizeDelta_ + offset;
    Vector2 pos = anchoredPosition() + Mul(offset, pivot_);
    sizeDelta_ = size;
    SetAnchoredPosition(pos);
}

Rect RectTransform::worldRect() const {
    // The chain above may have been edited since the last pass.
    std::vector<RectTransform*> chain;
    for (const RectTransform* r = this; r; r = r->parentRect()) chain.push_back(const_cast<RectTransform*>(r));
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
    Rect local = rect();
    // A rotated rectangle can have its extremes at any corner, so all four are transformed; the
    // result is the upright box around them.
    Vector3 a = transform()->TransformPoint({local.xMin(), local.yMin(), 0});
    Vector3 b = transform()->TransformPoint({local.xMax(), local.yMax(), 0});
    Vector3 c = transform()->TransformPoint({local.xMin(), local.yMax(), 0});
    Vector3 d = transform()->TransformPoint({local.xMax(), local.yMin(), 0});
    float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
    float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
    return Rect::MinMax(x0, y0, x1, y1);
}

// The fields are set directly so that the transform is synced once, by the last call, and not
// after each edit.
void RectTransform::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    SetAnchoredPosition({0, 0});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RectTransform* parent = parentRect();
    Vector2 parentSize = parent ? parent->rect().size() : Vector2{};
    // Solves RectIn for the size delta: a width of 300 in a parent 400 wide with anchors 0.25 to
    // 0.75 needs 300 - 200 = 100.
    Vector2 sd = sizeDelta_;
    if (axis == Axis::Horizontal) sd.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else sd.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool far = edge == Edge::Right || edge == Edge::Top;  // anchored to the 1 side
    // Both anchors go to the chosen edge, so their span is zero and the size delta is the size
    // itself. For the right edge, inset 10, size 50 and pivot 0.5, the pivot lands at -10 - 25 =
    // -35 from that edge.
    float anchor = far ? 1.0f : 0.0f;
    Vector2 aMin = anchorMin_, aMax = anchorMax_, sd = sizeDelta_, pos = anchoredPosition();
    if (horizontal) {
        aMin.x = aMax.x = anchor;
        sd.x = size;
        pos.x = far ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
    } else {
        aMin.y = aMax.y = anchor;
        sd.y = size;
        pos.y = far ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
    }
    anchorMin_ = aMin;
    anchorMax_ = aMax;
    sizeDelta_ = sd;
    SetAnchoredPosition(pos);
}
