#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Backends.h"

class SdlContext;

// The desktop window: turns SDL events into the engine's input state (keys, mouse, every
// touch as a pointer, game controllers), toggles fullscreen on F11, reports focus and
// minimising, and presents frames. Backend-internal; made by CreateSdlBackends.
class SdlWindow final : public WindowBackend {
public:
    explicit SdlWindow(std::shared_ptr<SdlContext> context);
    ~SdlWindow() override;

    bool PollEvents(InputState& input, bool& focusChanged, bool& focused) override;
    void Present() override;
    int width() const override;
    int height() const override;
    bool isHeadless() const override { return false; }
    bool OpenURL(const std::string& url) override;
    void ShowNotice(const std::string& text) override;

private:
    void UpdateControllerAxes(InputState& input);
    std::shared_ptr<SdlContext> context_;
    std::vector<void*> controllers_;  // SDL_GameController*
    bool hasFocus_ = true;
    bool presented_ = false;
    std::string title_;
};
