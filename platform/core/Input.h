#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector2.h"

// Keys the game and the engine's tools ask about.
enum class KeyCode {
    None, Space, Return, Escape, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, LeftShift, LeftControl, Delete, Home, End,
    GamepadA, GamepadB, GamepadX, GamepadY, GamepadStart,
    Count
};

struct Touch {
    long fingerId = 0;
    Vector2 position;  // pixels, origin bottom-left
    enum Phase { Began, Moved, Stationary, Ended, Canceled } phase = Began;
};

// Input state of the current frame, written by the input backend (or by tests) before
// the frame's updates run.
struct InputState {
    bool keys[static_cast<int>(KeyCode::Count)]{};
    bool keysPrev[static_cast<int>(KeyCode::Count)]{};
    bool mouse[3]{};
    bool mousePrev[3]{};
    Vector2 mousePosition;  // pixels, origin bottom-left
    float axisHorizontal = 0, axisVertical = 0;  // from sticks; keys are added on query
    std::vector<Touch> touches;
    // Text entry: the UI sets textInputActive while a field is focused; the window backend
    // then delivers typed UTF-8 text, the IME's composition in progress, and every key
    // press including auto-repeats (for caret keys and backspace).
    bool textInputActive = false;
    std::string textTyped;        // committed since the last frame
    std::string textComposition;  // IME pre-edit text, empty when none
    std::vector<KeyCode> keyPresses;
    // Rolls "this frame" into "previous frame"; called once per frame before polling.
    void BeginFrame();
};

// Game-facing queries in the engine's usual names.
class Input {
public:
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    // "Horizontal" / "Vertical": arrows, WASD and the left stick, in [-1, 1].
    static float GetAxis(std::string_view axis);
    static int touchCount();
    static Touch GetTouch(int index);
    // True while the primary pointer (first touch or left mouse button) is held.
    static bool PrimaryPointerHeld();
    // The mutable state, for backends and tests.
    static InputState& State();
};
