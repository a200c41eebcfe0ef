// SDL backend of TextInputBackend: watches the window's events for text, IME composition
// and editing keys while a text field has the focus.
#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/ui/TextInputBackend.h"

namespace {

// Collects input through an SDL event watch, which sees events as they are queued without removing
// them, so the window's own polling still gets them. Between Start and Stop they gather in
// events_, and Poll hands them over in arrival order.
class SdlTextInput final : public TextInputBackend {
public:
    SdlTextInput() {
        // Desktop SDL starts with text input on; the game wants it only for a focused field.
        SDL_StopTextInput();
        SDL_AddEventWatch(&SdlTextInput::Watch, this);
    }
    ~SdlTextInput() override {
        // SDL finds the watch by the same function and pointer pair it was added with. Removing it
        // first keeps events from reaching an object being destroyed.
        SDL_DelEventWatch(&SdlTextInput::Watch, this);
        if (active_) SDL_StopTextInput();
    }

    // Takes the field in drawable pixels with y up and gives SDL window units with y down, so the
    // input method can place its candidate list. With a 960 high window and 1920 drawable rows, a
    // top edge at 280 becomes (1920 - 280) * 0.5 = 820. Without a focused window the old rectangle
    // stays, but input still starts.
    void Start(const Rect& r) override {
        SDL_Window* w = SDL_GetKeyboardFocus();
        if (w) {
            int ww = 1, wh = 1, dw = 1, dh = 1;
            SDL_GetWindowSize(w, &ww, &wh);
            SDL_GL_GetDrawableSize(w, &dw, &dh);
            float sx = static_cast<float>(ww) / static_cast<float>(std::max(dw, 1));
            float sy = static_cast<float>(wh) / static_cast<float>(std::max(dh, 1));
            SDL_Rect rect{static_cast<int>(r.x * sx), static_cast<int>((static_cast<float>(dh) - r.yMax()) * sy),
                          static_cast<int>(r.width * sx), static_cast<int>(r.height * sy)};
            SDL_SetTextInputRect(&rect);
        }
        // A second Start while active only moves the rectangle.
        if (!active_) SDL_StartTextInput();
        active_ = true;
    }

    void Stop() override {
        if (active_) SDL_StopTextInput();
        active_ = false;
        // Drops events not yet polled, so they cannot end up in the next field that gets the
        // focus.
        events_.clear();
    }

    void Poll(std::vector<TextInputEvent>& out) override {
        out.insert(out.end(), events_.begin(), events_.end());
        events_.clear();
    }

    std::string GetClipboard() override {
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        // SDL allocates the clipboard text and leaves it to the caller to free, hence the copy
        // into s first.
        SDL_free(t);
        return s;
    }
    void SetClipboard(const std::string& s) override { SDL_SetClipboardText(s.c_str()); }

private:
    static int Watch(void* self, SDL_Event* e) {
        static_cast<SdlTextInput*>(self)->OnEvent(*e);
        return 0;
    }

    void OnEvent(const SDL_Event& e) {
        // The watch stays registered for the object's whole life, so typing outside a field is
        // discarded here.
        if (!active_) return;
        using K = TextInputEvent::Key;
        switch (e.type) {
            case SDL_TEXTINPUT: events_.push_back(TextInputEvent::Commit(e.text.text)); break;
            case SDL_TEXTEDITING: events_.push_back(TextInputEvent::Composition(e.edit.text, e.edit.start)); break;
            case SDL_KEYDOWN: {
                bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0, ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
                K k = K::None;
                switch (e.key.keysym.sym) {
                    case SDLK_BACKSPACE: k = K::Backspace; break;
                    case SDLK_DELETE: k = K::Delete; break;
                    case SDLK_LEFT: k = K::Left; break;
                    case SDLK_RIGHT: k = K::Right; break;
                    case SDLK_HOME: k = K::Home; break;
                    case SDLK_END: k = K::End; break;
                    case SDLK_RETURN: case SDLK_KP_ENTER: k = K::Return; break;
                    case SDLK_ESCAPE: k = K::Escape; break;
                    // Letters count only as Ctrl shortcuts. A plain "a" arrives as SDL_TEXTINPUT,
                    // and reporting its key press too would deliver it twice.
                    case SDLK_a: k = ctrl ? K::SelectAll : K::None; break;
                    case SDLK_c: k = ctrl ? K::Copy : K::None; break;
                    case SDLK_x: k = ctrl ? K::Cut : K::None; break;
                    case SDLK_v: k = ctrl ? K::Paste : K::None; break;
                    default: break;
                }
                if (k != K::None) events_.push_back(TextInputEvent::KeyPress(k, shift));
                break;
            }
            default: break;
        }
    }

    std::vector<TextInputEvent> events_;
    bool active_ = false;
};

}  // namespace

std::unique_ptr<TextInputBackend> TextInputBackend::CreateSdl() {
    // An event watch is of no use without SDL's video system, so callers must be ready for null.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    return std::make_unique<SdlTextInput>();
}
