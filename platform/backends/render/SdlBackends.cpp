/*
 * Opens the SDL context first, builds the GL renderer on it, then wraps both in a window and a
 * render backend that share the context. A failed step returns a result with null members and its
 * error text, and the hidden-window helpers pass that reason on to their callers.
 */
#include "platform/backends/render/SdlBackends.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

#include "platform/backends/render/GlRenderBackend.h"
#include "platform/backends/render/GlRenderer.h"
#include "platform/backends/render/SdlContext.h"
#include "platform/backends/render/SdlWindow.h"

SdlBackends CreateSdlBackends(const SdlWindowOptions& options) {
    SdlBackends failed;
    auto context = SdlContext::Open(options.title, options.width, options.height, options.fullscreen, options.vsync,
                                    options.hidden, failed.error);
    if (!context) return failed;
    // Needs the context Open has just made current on this thread. If it fails, the last reference
    // to the context goes on return, which closes the window.
    auto gl = GlRenderer::Create(failed.error);
    if (!gl) return failed;
    return CreateSdlBackends(std::move(context), std::move(gl));
}

SdlBackends CreateSdlBackends(std::shared_ptr<SdlContext> context, std::unique_ptr<GlRenderer> gl) {
    SdlBackends out;
    out.videoDriver = context->videoDriver();
    context->DisplaySize(out.displayWidth, out.displayHeight);
    out.window = std::make_unique<SdlWindow>(context);
    out.renderer = std::make_unique<GlRenderBackend>(context, std::move(gl));
    return out;
}

GlRenderBackend* AttachHiddenWindow(Engine& engine, int width, int height, std::string& error) {
    SdlWindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    // Swaps then do not wait for the display's refresh.
    options.vsync = false;
    SdlBackends backends = CreateSdlBackends(options);
    if (!backends) {
        error = backends.error;
        return nullptr;
    }
    // Taken before the moves below empty `backends`. The cast holds because CreateSdlBackends
    // makes no other kind of renderer.
    auto* gl = static_cast<GlRenderBackend*>(backends.renderer.get());
    engine.SetWindow(std::move(backends.window));
    engine.SetRenderer(std::move(backends.renderer));
    return gl;
}

bool EnsureHiddenWindow(Engine& engine, const std::string& who, int width, int height) {
    if (!engine.window().isHeadless()) return true;
    std::string error;
    if (AttachHiddenWindow(engine, width, height, error)) return true;
    Debug::LogError(who + ": " + error);
    return false;
}
