#pragma once
#include <string>

#include "platform/core/EngineModule.h"

// The rendering side of every engine, windowed or headless: moves the main camera from
// the live virtual camera after LateUpdate (so headless tests see the same camera state
// as the screen; a scene with virtual cameras but no CameraBrain gets one on its main
// camera) and saves a screenshot into the user folder on F12.
class RenderModule final : public EngineModule {
public:
    void OnAfterLateUpdate(Scene& scene) override;
    void OnFrameEnd(Engine& engine) override;

    // Where F12 writes: <user folder>/screenshots/lineracer-YYYYMMDD-HHMMSS.png.
    static std::string ScreenshotPath(const std::string& userDir);
};
