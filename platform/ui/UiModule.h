#pragma once
#include <memory>

#include "platform/core/EngineModule.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/TextureAtlas.h"

class Font;
class TextInputBackend;

// The user interface of every engine: each frame it routes pointers and keyboard text to
// the current scene's UI (at the start of the frame, before Update), then runs the tweens
// and the canvas pass (after LateUpdate); the renderer draws the canvases over the 3D
// view. It owns the default font and the atlases of glyphs and procedural shapes.
class UiModule final : public EngineModule {
public:
    UiModule();
    ~UiModule() override;

    // The current engine's module; null without an engine.
    static UiModule* Current();
    Font* defaultFont();
    GlyphAtlas& glyphs() { return glyphs_; }
    TextureAtlas& shapeAtlas() { return shapes_; }
    // Null when headless.
    TextInputBackend* textInput() { return textInput_.get(); }

    void OnFrameBegin(Engine& engine) override;
    void OnAfterLateUpdate(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

private:
    std::unique_ptr<Font> defaultFont_;
    bool fontTried_ = false;
    bool textInputTried_ = false;
    GlyphAtlas glyphs_;
    TextureAtlas shapes_;
    std::unique_ptr<TextInputBackend> textInput_;
};
