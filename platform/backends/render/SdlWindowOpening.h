#pragma once
#include <future>
#include <memory>
#include <string>

#include "platform/backends/render/SdlBackends.h"

class SdlContext;

// Opens the window and its GL context on a thread of its own (SDL's video start and the GL
// driver's load take tens of milliseconds) while the caller loads the first scene. That
// thread makes SDL video calls only; the caller makes none until Finish(), which makes the
// context current on the calling thread and adds the renderer there, so every engine
// object is still made on one thread.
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
        std::string error;
    };
    std::future<Opened> opened_;
};
