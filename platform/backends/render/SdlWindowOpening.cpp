#include "platform/backends/render/SdlWindowOpening.h"

#include "platform/backends/render/SdlContext.h"

SdlWindowOpening::SdlWindowOpening(const SdlWindowOptions& options)
    : opened_(std::async(std::launch::async, [options] {
          Opened out;
          out.context = SdlContext::Open(options.title, options.width, options.height, options.fullscreen, options.vsync,
                                         options.hidden, out.error);
          // The context moves to the thread that draws.
          if (out.context) out.context->ReleaseCurrent();
          return out;
      })) {}

SdlWindowOpening::~SdlWindowOpening() {
    if (opened_.valid()) opened_.wait();
}

SdlBackends SdlWindowOpening::Finish() {
    Opened opened = opened_.get();
    if (!opened.context) {
        SdlBackends failed;
        failed.error = opened.error;
        return failed;
    }
    opened.context->MakeCurrent();
    return CreateSdlBackends(std::move(opened.context));
}
