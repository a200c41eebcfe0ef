#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "dev/PointerDriver.h"
#include "dev/ScreenBots.h"
#include "platform/core/EngineModule.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// --autoplay: every frame, runs the screen bot of each open panel of "Canvas" (topmost
// first). It lives with the engine, so it plays on across scene changes.
class ScreenBotPlayer final : public EngineModule {
public:
    struct Options {
        float skill = 1;
        uint64_t seed = 1;
    };
    // Adds the player to the engine once; a second call only changes its options.
    static ScreenBotPlayer& Install(Engine& engine, const Options& options);

    void OnFrameBegin(Engine& engine) override;
    void OnSceneUnloading(Scene& scene) override;

    PointerDriver& pointer() { return pointer_; }

private:
    explicit ScreenBotPlayer(const Options& options);
    struct Open {
        std::string name;
        float since = 0;
        int frames = 0;
        ScreenBotState state;
        bool seen = false;
    };
    Options options_;
    std::mt19937_64 random_;
    PointerDriver pointer_;
    std::vector<Open> open_;
    Ref<GameObject> canvas_;  // this scene's "Canvas", looked up once
    bool canvasSought_ = false;
};
