/*
 * Opens the SDL context, then the GL renderer that needs it, and hands both the window and the
 * render backend the same context. On failure the error is filled in and both pointers stay null,
 * though videoDriver is already set if only GL failed.
 */
#include "platform/render/SdlBackends.h"

#include "platform/render/GlRenderBackend.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SdlContext.h"
#include "platform/render/SdlWindow.h"

SdlBackends CreateSdlBackends(const SdlWindowOptions& options) {
    SdlBackends out;
    auto context = SdlContext::Open(options.title, options.width, options.height, options.fullscreen, options.vsync,
                                    options.hidden, out.error);
    if (!context) return out;
    out.videoDriver = context->videoDriver();
    auto gl = GlRenderer::Create(out.error);
    if (!gl) return out;
    out.window = std::make_unique<SdlWindow>(context);
    out.renderer = std::make_unique<GlRenderBackend>(context, std::move(gl));
    return out;
}
