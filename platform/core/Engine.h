#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Backends.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Input.h"

class Scene;
class Resources;
class PreferenceStore;
class ResourceCache;

// The engine's clock: written by the engine alone, read by the Time facade and modules.
struct EngineClock {
    float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f, timeScale = 1;
    double time = 0, unscaledTime = 0, fixedTime = 0;
    int frameCount = 0;
    bool inFixedStep = false;
};

struct EngineConfig {
    std::string assetsRoot;   // empty: $LINERACER_ASSETS, else the installed or the build's assets
    std::string userDir;      // empty: $XDG_DATA_HOME/lineracer (or ~/.local/share/lineracer)
    std::string configDir;    // empty: $XDG_CONFIG_HOME/lineracer (or ~/.config/lineracer)
    uint64_t seed = 0;        // 0: seeded from the clock
    bool headless = true;
    bool logToFile = true;
    std::string firstLogLine; // logged before anything else (the game's version and commit)
    // Headless runs use this fixed frame time; windowed runs measure real time.
    float fixedFrameTime = 1.0f / 60.0f;
    int maxFixedStepsPerFrame = 8;  // bounded catch-up after a long frame
    // Headless runs nobody watches (bot races, reports): work that only serves the eye
    // (particles, camera blends, sprite texels, picture decoding) is skipped, and the
    // canvas pass runs only when a hit test needs it. Gameplay never depends on it.
    bool drawsNothing = false;
    // Adds the engine's modules at construction, before anything can walk the module
    // list (the game passes InstallStandardModules; empty: a bare engine).
    std::function<void(Engine&)> installModules;
};

// One running game: time, the current scene, modules and backends, resources, the
// preference store and the random source. Static facades (Time, PlayerPrefs, Resources,
// SceneManager, Random, Debug, Input) reach the current engine, so each test can make
// a fresh one.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the facades talk to (the most recently created live one).
    static Engine* Current();
    static bool HasCurrent() { return Current() != nullptr; }
    // False while no frame of the running engine will ever be seen (headless races, bots,
    // benchmarks): work that only serves the eye is then skipped. True without an engine.
    static bool FramesDrawn() {
        const Engine* engine = Current();
        return !engine || !engine->drawsNothing();
    }

    const EngineConfig& config() const { return config_; }
    Scene& scene() { return *scene_; }
    bool hasScene() const { return scene_ != nullptr; }
    PreferenceStore& prefs() { return *prefs_; }
    ResourceCache& resources() { return *resources_; }
    std::mt19937_64& rng() { return rng_; }
    InputState& input() { return input_; }

    void SetWindow(std::unique_ptr<WindowBackend> w) { window_ = std::move(w); }
    void SetRenderer(std::unique_ptr<RenderBackend> r) { renderer_ = std::move(r); }
    void SetAudio(std::unique_ptr<AudioBackend> a) { audio_ = std::move(a); }
    WindowBackend& window() { return *window_; }
    RenderBackend& renderer() { return *renderer_; }
    AudioBackend& audio() { return *audio_; }
    // No frame of this engine will ever be seen (see EngineConfig::drawsNothing).
    bool drawsNothing() const { return config_.drawsNothing && window_->isHeadless(); }

    // Modules are called in the order added (InstallStandardModules writes that order). One
    // added from inside a module's hook (a tap that opens a web address) joins from the
    // next module call on; the loops run by index, so the list may grow under them.
    EngineModule& AddModule(std::unique_ptr<EngineModule> module);
    template <class T>
    T* GetModule() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }

    // Scenes: replaced at the end of the frame on request; LoadSceneNow replaces at once
    // (start-up and tests). Returns false, with one log line, when the scene is refused.
    void RequestScene(int buildIndex);
    bool LoadSceneNow(int buildIndex);
    // A scene from a JSON text (tests, tools); the old scene is torn down first.
    bool LoadSceneFromJson(const std::string& json, const std::string& sourceName = "<json>");
    int pendingSceneIndex() const { return pendingScene_; }

    // One frame of the game loop; returns false once the game should quit.
    bool Frame(float deltaSeconds);
    // Headless helpers: step frames at the fixed frame time.
    void StepFrames(int frames);
    void StepSeconds(double seconds);
    void RequestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Focus lost/regained (window) or forced (tests). Forwards the pause notice.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }

    // Commits the preference store now (also done at every frame end and at exit).
    void CommitPrefs();

    // The device's locale as this engine reports it (asked once, or set by a test).
    std::optional<std::string>& systemLocale() { return systemLocale_; }

    const EngineClock& clock() const { return clock_; }
    // Negative scales freeze scaled time like 0.
    void SetTimeScale(float scale) { clock_.timeScale = scale < 0 ? 0 : scale; }

private:
    void RunFrameBody(float deltaSeconds);
    void FrameFailed(const char* what);
    void InstallScene(std::unique_ptr<Scene> scene);
    void UnloadCurrentScene();
    void BeginSceneResources();

    EngineConfig config_;
    std::unique_ptr<ResourceCache> resources_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<WindowBackend> window_;
    std::unique_ptr<RenderBackend> renderer_;
    std::unique_ptr<AudioBackend> audio_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    EngineClock clock_;
    InputState input_;
    std::mt19937_64 rng_;
    double fixedAccumulator_ = 0;
    int pendingScene_ = -1;
    bool quit_ = false;
    bool savingShown_ = true;
    int releaseAfterFrames_ = 0;
    bool paused_ = false;
    Engine* previous_ = nullptr;
    std::optional<std::string> systemLocale_;
};
