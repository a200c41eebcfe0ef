#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiEnumCodec.h"
#include "platform/ui/UiEvent.h"

class RectTransform;
class Scrollbar;

// Drags its content (a direct child of the viewport) inside the viewport, with inertia
// after a flick and, when Elastic, a spring back past the ends. Put a RectMask2D on the
// viewport to clip the content. Buttons in the content still click on a tap; a drag
// takes the press away from them.
class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rectangle
    bool horizontal = false, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;       // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    Ref<Scrollbar> horizontalScrollbar, verticalScrollbar;
    UiEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    // 0 at the left/bottom end, 1 at the right/top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;

private:
    RectTransform* View() const;
    Rect ViewBounds() const;
    Rect ContentBounds() const;
    Vector2 Offset(Vector2 delta) const;
    Vector2 LocalPoint(Vector2 screen) const;
    void SetContentPosition(Vector2 p);
    void UpdateScrollbars();

    Vector2 velocity_{};
    Vector2 dragStartPointer_{}, dragStartContent_{};
    Vector2 prevPosition_{};
    bool dragging_ = false;
    bool hasPrev_ = false;
};

LINERACER_UI_ENUM_CODEC(ScrollRect::MovementType, "Unrestricted", "Elastic", "Clamped")
