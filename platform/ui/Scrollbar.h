#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

class RectTransform;

// A handle that covers `size` of its track and sits at `value` (0..1) along it: the
// racers' progress bars and the bars of scroll views. Dragging moves the value.
class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    // Steps the value snaps to (0 or 1: continuous).
    int numberOfSteps = 0;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s);
    void UpdateVisuals();

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnEnable() override;

private:
    LINERACER_REFLECTABLE(Scrollbar)
    void Set(float v, bool notify);
    void FollowPointer(Vector2 screen);
    float value_ = 0;
    float size_ = 0.2f;
    float grabOffset_ = 0;  // where in the handle it was grabbed, as a share of the track
};

LINERACER_UI_ENUM_CODEC(Scrollbar::Direction, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")
