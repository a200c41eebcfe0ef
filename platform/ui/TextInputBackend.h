#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/TextInputEvent.h"

// Where keyboard text comes from: the window's text input with IME composition (SDL in
// the backend), nothing when headless (tests hand events to text fields directly).
class TextInputBackend {
public:
    virtual ~TextInputBackend() = default;
    // Starts text entry; the IME's candidate window goes near `screenRect` (pixels, origin
    // bottom-left).
    virtual void Start(const Rect& screenRect) = 0;
    virtual void Stop() = 0;
    // Events since the last call, oldest first.
    virtual void Poll(std::vector<TextInputEvent>& out) = 0;
    virtual std::string GetClipboard() { return {}; }
    virtual void SetClipboard(const std::string&) {}

    // The SDL text input; null when SDL's video is not running (headless).
    static std::unique_ptr<TextInputBackend> CreateSdl();
};
