#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Backends.h"
#include "platform/render/RenderFrame.h"

class GlRenderer;
class SdlContext;

// The real renderer backend: gathers a RenderFrame from the scene and draws it with GL
// into the shared window context. Backend-internal; made by CreateSdlBackends.
class GlRenderBackend final : public RenderBackend {
public:
    GlRenderBackend(std::shared_ptr<SdlContext> context, std::unique_ptr<GlRenderer> renderer);
    ~GlRenderBackend() override;

    void Render(Scene& scene, int width, int height) override;
    // Saves the frame kept by KeepNextFrame when it is still the last one drawn;
    // otherwise draws the current scene again into the back buffer and saves that.
    bool Screenshot(const std::string& path) override;
    void KeepNextFrame() override { keepNext_ = true; }
    bool LastFrameShowedScene() const override;

    // Pixels of the current scene as drawn now, rows top to bottom (tests, the test card).
    bool Capture(int& width, int& height, std::vector<uint8_t>& rgba);
    const RenderFrame& lastFrame() const { return frame_; }
    GlRenderer& gl() { return *renderer_; }

private:
    void DrawScene(Scene& scene, int width, int height);

    std::shared_ptr<SdlContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
    RenderFrame frame_;
    int framesRendered_ = 0;
    bool warming_ = true;  // parts of the driver's warm-up still to draw
    bool keepNext_ = false;
    int keptFrame_ = -1;  // framesRendered_ when kept_ was read back
    int keptWidth_ = 0, keptHeight_ = 0;
    std::vector<uint8_t> kept_;
};
