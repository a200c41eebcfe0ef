#pragma once
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

class GameObject;

// One pointer (the mouse, a finger, or a test's virtual pointer) as the event system
// tracks it, handed to every pointer handler.
struct PointerEventData {
    enum : int { kMouse = -1, kHarness = -100 };
    int pointerId = kMouse;
    Vector2 position, delta, pressPosition;
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0;
    // The object under the pointer (topmost raycast target), and the handlers that took
    // the press, the drag and the hover.
    Ref<GameObject> pointerCurrentRaycast;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerEnter;
    // A handler may set this to stop the event bubbling further.
    bool used = false;
};
