#pragma once
#include <vector>

#include "platform/core/Vector2.h"

struct InputState;

// One press, drag or release of a pointer this frame, in pixels from the bottom-left.
struct PointerEvent {
    enum Kind { Down, Move, Up };
    Kind kind = Down;
    long pointerId = 0;  // kMouse for the left mouse button, else the touch's finger id
    Vector2 position;
};

// Turns the frame's input state into pointer events for the UI's event system: every
// touch is a pointer, and so is the left mouse button. Works the same for the SDL window,
// tests and bots, because all of them only write the input state. Keep one per consumer.
class PointerTracker {
public:
    static constexpr long kMouse = -1;

    // Events since the previous call, in order: downs, moves, ups.
    void Collect(const InputState& input, std::vector<PointerEvent>& out);

private:
    Vector2 lastMouse_;
    bool mouseWasDown_ = false;
};
