/*
 * Compares the left button and mouse position with those kept from the previous call, while
 * touches report their own phases, and lists the result as downs, then moves, then ups.
 */
#include "platform/render/PointerTracker.h"

#include "platform/core/Input.h"

void PointerTracker::Collect(const InputState& input, std::vector<PointerEvent>& out) {
    out.clear();
    bool mouseDown = input.mouse[0];
    if (mouseDown && !mouseWasDown_) out.push_back({PointerEvent::Down, kMouse, input.mousePosition});
    for (const Touch& t : input.touches)
        if (t.phase == Touch::Began) out.push_back({PointerEvent::Down, t.fingerId, t.position});
    // The press itself sends no move because its down event already carries the position, and a
    // button held still sends nothing.
    if (mouseDown && mouseWasDown_ && !(input.mousePosition == lastMouse_))
        out.push_back({PointerEvent::Move, kMouse, input.mousePosition});
    for (const Touch& t : input.touches)
        if (t.phase == Touch::Moved) out.push_back({PointerEvent::Move, t.fingerId, t.position});
    if (!mouseDown && mouseWasDown_) out.push_back({PointerEvent::Up, kMouse, input.mousePosition});
    for (const Touch& t : input.touches)
        if (t.phase == Touch::Ended || t.phase == Touch::Canceled) out.push_back({PointerEvent::Up, t.fingerId, t.position});
    mouseWasDown_ = mouseDown;
    lastMouse_ = input.mousePosition;
}
