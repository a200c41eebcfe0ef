#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

class RectTransform;

// A value between minValue and maxValue shown as a bar: the fill rectangle spans the
// value's share of its parent (or, when it is a Filled image, its fill amount follows),
// and the handle sits at the end. Pressing or dragging sets the value when interactable.
class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override;

private:
    LINERACER_REFLECTABLE(Slider)
    void Set(float v, bool notify);
    void FollowPointer(Vector2 screen);
    float value_ = 0;
};

LINERACER_UI_ENUM_CODEC(Slider::Direction, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")
