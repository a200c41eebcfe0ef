#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Vector2.h"
#include "platform/ui/Rect.h"

// The rectangle of a user-interface object, placed in its parent's rectangle by anchors
// (fractions of the parent), a pivot (fraction of itself), a size delta and an anchored
// position, in reference units (the canvas scaler maps them to pixels). It drives the
// object's Transform: the transform's local position is the pivot's place in the parent.
// Moving the transform directly (a tween) shifts the anchored position by the same amount.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // Local rectangle relative to the pivot, in the parent's units.
    Rect rect() const;
    // Screen rectangle in pixels (origin bottom-left), through the transform chain.
    Rect worldRect() const;
    // Stretches over the parent: anchors 0..1, zero offsets, zero anchored position.
    void Stretch();
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    RectTransform* parentRect() const;

    // Moves the transform to where the anchors put it (every canvas pass does this; call
    // it to read world positions at once after an edit of the parent).
    void Sync();
    // Where the pivot sits in the parent's local space when the anchored position is zero.
    Vector2 AnchorReference() const;
    // The same three for a known parent rectangle (null: no parent rectangle); the canvas
    // pass hands each child its parent's rectangle instead of walking up for it.
    Rect RectIn(const Rect* parent) const;
    Vector2 AnchorReferenceIn(const Rect* parent) const;
    void SyncIn(const Rect* parent);

private:
    LINERACER_REFLECTABLE(RectTransform)
    friend class Canvas;
    // Takes an outside move of the transform into the anchored position.
    void Absorb();
    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100}, anchoredPosition_{};
    // The local position this component last wrote, to tell outside moves apart.
    bool written_ = false;
    Vector2 lastWritten_{};
    bool drivenByCanvas_ = false;
};
