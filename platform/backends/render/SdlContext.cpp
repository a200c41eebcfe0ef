#include "platform/backends/render/SdlContext.h"

#include <SDL2/SDL.h>

#include "platform/backends/core/SdlInitLock.h"
#include "platform/core/LeakCheck.h"

std::shared_ptr<SdlContext> SdlContext::Open(const std::string& title, int width, int height, bool fullscreen,
                                             bool vsync, bool hidden, std::string& error) {
    {
        SdlInitLock lock;
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches are pointers of their own
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
        // Without any display, go straight to the offscreen driver instead of probing (and
        // complaining about) Wayland; an explicit SDL_VIDEODRIVER still wins.
        if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("WAYLAND_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_getenv("DISPLAY") ? "x11" : "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot start SDL video: ") + SDL_GetError();
            return nullptr;
        }
        // Controllers are optional: a machine without the subsystem still gets a window.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    std::shared_ptr<SdlContext> ctx(new SdlContext());
    ctx->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    ctx->windowedWidth_ = width;
    ctx->windowedHeight_ = height;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // Without a window manager nobody grants the fullscreen request: cover the display
    // ourselves (a window manager then only confirms what is already there).
    SDL_Rect display;
    if (fullscreen && SDL_GetDisplayBounds(0, &display) == 0)
        x = display.x, y = display.y, width = display.w, height = display.h;
    ctx->window_ = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (!ctx->window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    ctx->gl_ = SDL_GL_CreateContext(ctx->window_);
    if (!ctx->gl_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    LeakCheck::PinLoadedLibraries();  // the GL driver and D-Bus, loaded by now
    return ctx;
}

SdlContext::~SdlContext() {
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    SdlInitLock lock;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlContext::MakeCurrent() const { SDL_GL_MakeCurrent(window_, gl_); }

void SdlContext::ReleaseCurrent() const { SDL_GL_MakeCurrent(window_, nullptr); }

void SdlContext::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void SdlContext::Swap() const { SDL_GL_SwapWindow(window_); }

void SdlContext::ToggleFullscreen() {
    const bool on = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // As at the start: the window itself covers the display (or goes back to its size),
    // whether or not a window manager is there to do it.
    SDL_Rect display;
    if (!on && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    } else if (on) {
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

bool SdlContext::DisplaySize(int& width, int& height) const {
    SDL_Rect display;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return false;
    width = display.w;
    height = display.h;
    return true;
}
