#pragma once
#include <memory>
#include <string>

struct SDL_Window;

// The SDL window with its GL context, shared by the window and the renderer backends:
// whichever goes last closes it. Backend-internal; game code never sees it.
class SdlContext {
public:
    static std::shared_ptr<SdlContext> Open(const std::string& title, int width, int height, bool fullscreen,
                                            bool vsync, bool hidden, std::string& error);
    ~SdlContext();
    SdlContext(const SdlContext&) = delete;
    SdlContext& operator=(const SdlContext&) = delete;

    SDL_Window* window() const { return window_; }
    void MakeCurrent() const;
    // Leaves the context current on no thread, so another thread can take it.
    void ReleaseCurrent() const;
    // Drawable size in pixels (larger than the window on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    void Swap() const;
    void ToggleFullscreen();
    // Size of the display the window is on, in points; false when SDL cannot tell.
    bool DisplaySize(int& width, int& height) const;
    const std::string& videoDriver() const { return driver_; }

private:
    SdlContext() = default;
    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    std::string driver_;
    int windowedWidth_ = 0, windowedHeight_ = 0;  // the size to go back to from fullscreen
};
