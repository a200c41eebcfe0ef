#pragma once
#include <future>
#include <memory>
#include <string>

#include "platform/backends/render/SdlBackends.h"

class GlRenderer;
class SdlContext;

// Opens the window, its GL context and the renderer (with its warm-up) on a thread of its
// own while the caller loads the first scene: SDL's video start, the GL driver's load and
// the warm-up take about 100 ms. The caller makes no SDL video or GL call until Finish(),
// which hands the context over to the calling thread. Besides the renderer's own pictures
// and meshes, that thread touches no engine state.
class SdlWindowOpening {
public:
    explicit SdlWindowOpening(const SdlWindowOptions& options);
    ~SdlWindowOpening();
    SdlWindowOpening(const SdlWindowOpening&) = delete;
    SdlWindowOpening& operator=(const SdlWindowOpening&) = delete;

    // Waits for the window; once only. As CreateSdlBackends.
    SdlBackends Finish();

private:
    struct Opened {
        std::shared_ptr<SdlContext> context;
        std::unique_ptr<GlRenderer> renderer;
        std::string error;
    };
    std::future<Opened> opened_;
};
