#include "platform/backends/render/GlRenderBackend.h"

#include "platform/backends/render/GlRenderer.h"
#include "platform/backends/render/SdlContext.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderFrameBuilder.h"

GlRenderBackend::GlRenderBackend(std::shared_ptr<SdlContext> context, std::unique_ptr<GlRenderer> renderer)
    : context_(std::move(context)), renderer_(std::move(renderer)) {}

GlRenderBackend::~GlRenderBackend() {
    // GL objects die with the context they were made in.
    context_->MakeCurrent();
    renderer_.reset();
}

void GlRenderBackend::Render(Scene& scene, int width, int height) {
    // The first frame shows sooner with only its own part of the warm-up done; the rest
    // follows a part a frame.
    if (framesRendered_++ >= 1 && warming_) warming_ = renderer_->WarmUpNext();
    DrawScene(scene, width, height);
    if (!keepNext_) return;
    // Read back before the window presents it: after the swap the back buffer is undefined.
    keepNext_ = false;
    if (renderer_->ReadPixels(width, height, kept_)) {
        keptFrame_ = framesRendered_;
        keptWidth_ = width;
        keptHeight_ = height;
    }
}

bool GlRenderBackend::LastFrameShowedScene() const { return !renderer_->stats().sceneCovered; }

void GlRenderBackend::DrawScene(Scene& scene, int width, int height) {
    if (width <= 0 || height <= 0) return;  // minimised
    RenderFrameBuilder::Build(scene, width, height, frame_);
    renderer_->Draw(frame_);
}

bool GlRenderBackend::Capture(int& width, int& height, std::vector<uint8_t>& rgba) {
    Engine* engine = Engine::Current();
    if (!engine || !engine->hasScene()) return false;
    context_->DrawableSize(width, height);
    DrawScene(engine->scene(), width, height);
    return renderer_->ReadPixels(width, height, rgba);
}

bool GlRenderBackend::Screenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (keptFrame_ == framesRendered_) {
        w = keptWidth_;
        h = keptHeight_;
        rgba.swap(kept_);
        keptFrame_ = -1;
    } else if (!Capture(w, h, rgba)) {
        Debug::LogError("Screenshot: nothing to capture for " + path);
        return false;
    }
    if (!PngFile::Write(path, w, h, rgba)) {
        Debug::LogError("Screenshot: cannot write " + path);
        return false;
    }
    Debug::Log("Screenshot saved to " + path);
    return true;
}
