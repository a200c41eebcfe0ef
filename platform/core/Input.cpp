/*
 * Answers input queries from the current engine's InputState and rolls that state over between
 * frames. Key and button edges come from comparing the current arrays with the copies BeginFrame
 * took, so BeginFrame has to run before new input is written. A second call in the same frame
 * would erase the edges.
 */
#include "platform/core/Input.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Engine.h"

void InputState::BeginFrame() {
    std::memcpy(keysPrev, keys, sizeof keys);
    std::memcpy(mousePrev, mouse, sizeof mouse);
    textTyped.clear();
    keyPresses.clear();
    // Ended touches last one frame.
    std::erase_if(touches, [](const Touch& t) { return t.phase == Touch::Ended || t.phase == Touch::Canceled; });
    // A finger that does not move again reads as Stationary; Began is thus seen for one frame
    // only.
    for (auto& t : touches)
        if (t.phase == Touch::Began || t.phase == Touch::Moved) t.phase = Touch::Stationary;
}

InputState& Input::State() {
    // Stands in when no engine is live, so queries still have a state to read.
    static InputState orphan;
    Engine* e = Engine::Current();
    return e ? e->input() : orphan;
}

namespace {
int K(KeyCode k) { return static_cast<int>(k); }
}

bool Input::GetKey(KeyCode k) { return State().keys[K(k)]; }
bool Input::GetKeyDown(KeyCode k) { return State().keys[K(k)] && !State().keysPrev[K(k)]; }
bool Input::GetKeyUp(KeyCode k) { return !State().keys[K(k)] && State().keysPrev[K(k)]; }

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && State().mouse[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && State().mouse[b] && !State().mousePrev[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && !State().mouse[b] && State().mousePrev[b]; }
Vector2 Input::mousePosition() { return State().mousePosition; }

// Keys add a full step to the stick before clamping: stick 0.5 with D held gives 1.5, returned as
// 1. Opposite keys cancel and leave the stick value; an unknown axis name gives 0.
float Input::GetAxis(std::string_view axis) {
    const InputState& s = State();
    float v = 0;
    if (axis == "Horizontal") {
        v = s.axisHorizontal;
        if (s.keys[K(KeyCode::RightArrow)] || s.keys[K(KeyCode::D)]) v += 1;
        if (s.keys[K(KeyCode::LeftArrow)] || s.keys[K(KeyCode::A)]) v -= 1;
    } else if (axis == "Vertical") {
        v = s.axisVertical;
        if (s.keys[K(KeyCode::UpArrow)] || s.keys[K(KeyCode::W)]) v += 1;
        if (s.keys[K(KeyCode::DownArrow)] || s.keys[K(KeyCode::S)]) v -= 1;
    }
    return std::clamp(v, -1.0f, 1.0f);
}

int Input::touchCount() { return static_cast<int>(State().touches.size()); }
Touch Input::GetTouch(int i) {
    const auto& t = State().touches;
    // A bad index yields a default Touch, whose phase is Began, so check touchCount first.
    return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch{};
}

bool Input::PrimaryPointerHeld() {
    const InputState& s = State();
    for (const auto& t : s.touches)
        if (t.phase != Touch::Ended && t.phase != Touch::Canceled) return true;
    return s.mouse[0];
}
