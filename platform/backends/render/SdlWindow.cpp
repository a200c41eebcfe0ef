/*
 * Each PollEvents call drains SDL's queue into the engine's InputState, then samples the
 * controller sticks once. Mouse and touch positions both come out in drawable pixels with the
 * origin at the bottom left, so they match width() and height(). Events report changes only, so a
 * key or button keeps its state in InputState until the opposite event arrives. Focus and the open
 * controllers are remembered here between calls, while the SDL window itself belongs to the shared
 * context.
 */
#include "platform/backends/render/SdlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/backends/render/SdlContext.h"
#include "platform/core/Debug.h"
#include "platform/core/Input.h"

namespace {

// Maps by physical key position, not by the letter a layout prints there. The three ranges rely on
// KeyCode listing letters, digits 1 to 9 and F1 to F12 in SDL's order: SDL_SCANCODE_C is two past
// A, so it gives KeyCode::A + 2. Reordering those enum values would break the arithmetic.
KeyCode FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL numbers 0 after 9, so it cannot join the range starting at 1.
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_HOME: return KeyCode::Home;
        case SDL_SCANCODE_END: return KeyCode::End;
        default: return KeyCode::None;
    }
}

KeyCode FromControllerButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::GamepadA;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::GamepadB;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::GamepadX;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::GamepadY;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::GamepadStart;
        default: return KeyCode::None;
    }
}

// Unmapped keys and buttons arrive as None and are dropped, so they never mark a slot as held.
void SetKey(InputState& in, KeyCode k, bool down) {
    if (k != KeyCode::None) in.keys[static_cast<int>(k)] = down;
}

// Turns a raw axis into -1..1. What lies beyond the dead zone is stretched to the full range, so
// the value grows from 0 at its edge instead of jumping to 0.2: raw 16384 is about 0.5, giving
// (0.5 - 0.2) / 0.8 = 0.375. The clamp catches raw -32768, which lands just below -1.
float StickValue(Sint16 raw) {
    float v = static_cast<float>(raw) / 32767.0f;
    constexpr float kDeadZone = 0.2f;  // worn sticks rest a little off centre
    if (std::fabs(v) < kDeadZone) return 0.0f;
    return std::clamp((v - std::copysign(kDeadZone, v)) / (1.0f - kDeadZone), -1.0f, 1.0f);
}

}  // namespace

// Opens the controllers already plugged in; later ones come through PollEvents. SDL counts opens
// of one device, so every entry in controllers_ stands for one open and needs one close, even if a
// device is listed twice.
SdlWindow::SdlWindow(std::shared_ptr<SdlContext> context) : context_(std::move(context)) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* c = SDL_GameControllerOpen(i)) controllers_.push_back(c);
}

// Runs before context_ is released, so the controllers close while SDL's controller subsystem is
// still up.
SdlWindow::~SdlWindow() {
    for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
}

// Asked afresh on each call, so a resize or a fullscreen toggle shows at once. In pixels, not
// window points.
int SdlWindow::width() const {
    int w = 0, h = 0;
    context_->DrawableSize(w, h);
    return w;
}

int SdlWindow::height() const {
    int w = 0, h = 0;
    context_->DrawableSize(w, h);
    return h;
}

// SDL starts the desktop's opener (xdg-open) with the address as one argument, no shell.
bool SdlWindow::OpenURL(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

void SdlWindow::Present() {
    context_->Swap();
    // Once: start-up is timed from outside up to this line.
    if (!presented_) Debug::Log("First frame presented");
    presented_ = true;
}

// Returns false once the user asks to quit or close, but still handles the rest of the queue.
// `focusChanged` tells whether focus flipped during this call and `focused` holds the final state,
// so a loss and regain within one call reports a change with `focused` true.
bool SdlWindow::PollEvents(InputState& input, bool& focusChanged, bool& focused) {
    focusChanged = false;
    focused = hasFocus_;
    // InputState::BeginFrame already dropped ended touches and stilled the rest.
    int winW = 1, winH = 1, drawW = 1, drawH = 1;
    SDL_GetWindowSize(context_->window(), &winW, &winH);
    context_->DrawableSize(drawW, drawH);
    // The max keeps a window of zero size from dividing by zero.
    float sx = static_cast<float>(drawW) / static_cast<float>(std::max(winW, 1));
    float sy = static_cast<float>(drawH) / static_cast<float>(std::max(winH, 1));
    // Window points (origin top-left) to drawable pixels (origin bottom-left).
    auto toPixels = [&](int x, int y) {
        // In a 540x960 window with a 1080x1920 drawable both scales are 2, so the point (100, 50)
        // becomes (200, 1920 - 100) = (200, 1820).
        return Vector2{static_cast<float>(x) * sx, static_cast<float>(drawH) - static_cast<float>(y) * sy};
    };
    // Losing focus and being minimised can both be reported for one action; only a real flip
    // counts as a change.
    auto setFocus = [&](bool on) {
        if (on == hasFocus_) return;
        hasFocus_ = on;
        focusChanged = true;
        focused = on;
    };

    // Brings SDL in line with what the engine wants, calling it only on a mismatch. A
    // half-composed text belongs to the session that just ended, so it is cleared on either
    // switch.
    if (input.textInputActive != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (input.textInputActive) SDL_StartTextInput();
        else SDL_StopTextInput();
        input.textComposition.clear();
    }

    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: case SDL_WINDOWEVENT_MINIMIZED: setFocus(false); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: case SDL_WINDOWEVENT_RESTORED: setFocus(true); break;
                    case SDL_WINDOWEVENT_CLOSE: open = false; break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                // Repeats are skipped, or holding F11 would keep flipping the window.
                if (down && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) context_->ToggleFullscreen();
                SetKey(input, FromScancode(e.key.keysym.scancode), down);
                // Auto-repeat lands here too: a held key adds an entry per repeat, while `keys`
                // only says that it is down. Unmapped keys add KeyCode::None.
                if (down) input.keyPresses.push_back(FromScancode(e.key.keysym.scancode));
                break;
            }
            case SDL_TEXTINPUT:
                // Appended, since several text events can arrive in one call. Committed text ends
                // the composition it came from.
                input.textTyped += e.text.text;
                input.textComposition.clear();
                break;
            case SDL_TEXTEDITING:
                // Replaced, not appended: each event carries the composition as it now stands.
                input.textComposition = e.edit.text;
                break;
            case SDL_MOUSEMOTION:
                // Mouse events that SDL makes out of touches are skipped, as the finger events
                // already report them.
                if (e.motion.which != SDL_TOUCH_MOUSEID) input.mousePosition = toPixels(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // Other buttons get -1: they still move the pointer but press nothing.
                int index = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                            : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
                input.mousePosition = toPixels(e.button.x, e.button.y);
                if (index >= 0) input.mouse[index] = e.type == SDL_MOUSEBUTTONDOWN;
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window, so they need no point scale, only
                // the flip: (0.25, 0.25) on a 1080x1920 drawable is (270, 1440).
                Vector2 p{e.tfinger.x * static_cast<float>(drawW), (1.0f - e.tfinger.y) * static_cast<float>(drawH)};
                auto id = static_cast<long>(e.tfinger.fingerId);
                auto it = std::find_if(input.touches.begin(), input.touches.end(), [id](const Touch& t) { return t.fingerId == id; });
                if (e.type == SDL_FINGERDOWN) {
                    // A second press of a finger already listed is ignored, as are moves and lifts
                    // of one that is not, so each id appears at most once.
                    if (it == input.touches.end()) input.touches.push_back({id, p, Touch::Began});
                } else if (it != input.touches.end()) {
                    it->position = p;
                    // A touch that began this frame keeps Began so nobody misses the press.
                    if (e.type == SDL_FINGERUP) it->phase = Touch::Ended;
                    else if (it->phase != Touch::Began) it->phase = Touch::Moved;
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Here `which` is a device index, as SDL_GameControllerOpen expects; in the
                // removal event below it is an instance id, hence the comparison through the
                // joystick.
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                std::erase_if(controllers_, [&](void* c) {
                    auto* gc = static_cast<SDL_GameController*>(c);
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc)) != e.cdevice.which) return false;
                    SDL_GameControllerClose(gc);
                    return true;
                });
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // Controller buttons share the `keys` array with the keyboard under their own
                // codes.
                SetKey(input, FromControllerButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default: break;
        }
    }
    // After the loop, because pumping events is what refreshes the stick and button state read
    // there.
    UpdateControllerAxes(input);
    return open;
}

// Merges all controllers into one pair of axes. On each axis the largest deflection wins, whatever
// its sign: -0.8 on one and 0.5 on another give -0.8. The two axes are chosen separately, and
// without controllers both are 0.
void SdlWindow::UpdateControllerAxes(InputState& input) {
    float h = 0, v = 0;
    for (void* p : controllers_) {
        auto* c = static_cast<SDL_GameController*>(p);
        float ch = StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
        float cv = -StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));  // stick up is +1
        // A pressed D-pad direction overrides the stick with a full deflection.
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) ch = -1;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) ch = 1;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) cv = 1;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) cv = -1;
        if (std::fabs(ch) > std::fabs(h)) h = ch;
        if (std::fabs(cv) > std::fabs(v)) v = cv;
    }
    input.axisHorizontal = h;
    input.axisVertical = v;
}

// The notice goes into the title bar, which every desktop shows whatever the scene.
void SdlWindow::ShowNotice(const std::string& text) {
    SDL_Window* window = context_->window();
    if (!window) return;
    // The plain title is kept from the first notice on, so a later notice replaces the earlier one
    // instead of being added after it. An empty text puts the plain title back.
    if (title_.empty()) title_ = SDL_GetWindowTitle(window);
    SDL_SetWindowTitle(window, text.empty() ? title_.c_str() : (title_ + " \u2014 " + text).c_str());
}
