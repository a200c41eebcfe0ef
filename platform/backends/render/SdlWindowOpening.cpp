#include "platform/backends/render/SdlWindowOpening.h"

#include <SDL2/SDL.h>

#include "platform/backends/render/GlRenderer.h"
#include "platform/backends/render/SdlContext.h"

SdlWindowOpening::SdlWindowOpening(const SdlWindowOptions& options)
    : opened_(std::async(std::launch::async, [options] {
          Opened out;
          out.context = SdlContext::Open(options.title, options.width, options.height, options.fullscreen, options.vsync,
                                         options.hidden, out.error);
          if (out.context) {
              out.renderer = GlRenderer::Create(out.error);
              // The context moves to the thread that draws.
              out.context->ReleaseCurrent();
          }
          // SDL keeps per-thread state (the current context, the error text) that only its
          // own threads free when they end.
          SDL_TLSCleanup();
          return out;
      })) {}

SdlWindowOpening::~SdlWindowOpening() {
    if (!opened_.valid()) return;
    // Never finished: the renderer's GL objects die in their context.
    Opened opened = opened_.get();
    if (!opened.renderer) return;
    opened.context->MakeCurrent();
    opened.renderer.reset();
}

SdlBackends SdlWindowOpening::Finish() {
    Opened opened = opened_.get();
    if (!opened.context || !opened.renderer) {
        SdlBackends failed;
        failed.error = opened.error;
        return failed;
    }
    opened.context->MakeCurrent();
    return CreateSdlBackends(std::move(opened.context), std::move(opened.renderer));
}
