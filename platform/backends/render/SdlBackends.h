#pragma once
#include <memory>
#include <string>

#include "platform/core/Backends.h"

// How the desktop window opens.
struct SdlWindowOptions {
    std::string title = "Line Racer";
    int width = 540;   // window size in screen points, portrait by default
    int height = 960;
    bool fullscreen = false;  // desktop fullscreen; F11 toggles at run time
    bool vsync = true;
    bool hidden = false;      // tests and the render-test card draw without showing a window
};

// The real window (SDL2, with input from mouse, touch, keyboard and game controllers) and
// the OpenGL renderer drawing into it. Both share one GL context; either may be destroyed
// first. Null members and a message in `error` when no window or GL 3.3 context can be
// made. Without a display SDL falls back to its offscreen driver, so drawing and
// screenshots still work (nothing is shown).
struct SdlBackends {
    std::unique_ptr<WindowBackend> window;
    std::unique_ptr<RenderBackend> renderer;
    std::string error;
    std::string videoDriver;  // "x11", "wayland", "offscreen"...
    int displayWidth = 0, displayHeight = 0;  // the display the window opened on, in points
    explicit operator bool() const { return window && renderer; }
};

SdlBackends CreateSdlBackends(const SdlWindowOptions& options = {});
class GlRenderer;
class SdlContext;
// The same for a window and renderer already made, their context current on the calling thread.
SdlBackends CreateSdlBackends(std::shared_ptr<SdlContext> context, std::unique_ptr<GlRenderer> gl);

class Engine;
class GlRenderBackend;
// The one hidden-window helper of tests, benchmarks and tools: gives the engine a real
// hidden SDL window of the given size and the GL renderer drawing into it (Xvfb in the
// test run, SDL's offscreen driver without any display). Returns the renderer, or null
// with the reason in `error` when no GL 3.3 context can be made.
GlRenderBackend* AttachHiddenWindow(Engine& engine, int width, int height, std::string& error);
// For tools that draw a picture: gives a headless engine a hidden window of the given
// size (an engine that has a window keeps it). False, with "<who>: <reason>" logged, when
// no window can be made.
bool EnsureHiddenWindow(Engine& engine, const std::string& who, int width = 540, int height = 960);
