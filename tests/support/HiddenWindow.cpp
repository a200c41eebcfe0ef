/*
 * Creates the SDL window and GL renderer together and hands both to the engine, or leaves the
 * engine as it was when they cannot be made.
 */
#include "tests/support/HiddenWindow.h"

#include "platform/backends/render/GlRenderBackend.h"
#include "platform/backends/render/SdlBackends.h"
#include "platform/core/Engine.h"

GlRenderBackend* AttachHiddenWindow(Engine& engine, int width, int height, std::string& error) {
    SdlWindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    SdlBackends backends = CreateSdlBackends(options);
    if (!backends) {
        error = backends.error;
        return nullptr;
    }
    // Taken before the move below empties the owner; the engine holds the renderer afterwards, and
    // the caller's pointer does not own it.
    auto* gl = static_cast<GlRenderBackend*>(backends.renderer.get());
    engine.SetWindow(std::move(backends.window));
    engine.SetRenderer(std::move(backends.renderer));
    return gl;
}
