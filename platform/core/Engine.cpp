#include "platform/core/Engine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/core/Debug.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/UserPaths.h"
#include "platform/store/PreferenceStore.h"

namespace {
Engine* g_current = nullptr;

// The scene list: "scenes/index" names the scene file of each build index.
std::string SceneFileFor(int index, std::string& name) {
    TextAsset* list = Resources::Load<TextAsset>("scenes/index");
    if (!list) return "";
    std::string error;
    JsonValue doc = JsonValue::Parse(list->text, &error);
    const JsonValue* scenes = doc.isObject() ? doc.Find("scenes") : nullptr;
    if (!scenes || !scenes->isArray()) {
        Debug::LogError("scenes/index: needs a \"scenes\" array of scene names" + (error.empty() ? "" : " (" + error + ")"));
        return "";
    }
    if (index < 0 || index >= static_cast<int>(scenes->size()) || !(*scenes)[index].isString()) {
        Debug::LogError("Scene " + std::to_string(index) + " is not in scenes/index");
        return "";
    }
    name = (*scenes)[index].asString();
    return "scenes/" + name;
}
}  // namespace

Engine* Engine::Current() { return g_current; }

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    previous_ = g_current;
    g_current = this;
    if (config_.assetsRoot.empty()) config_.assetsRoot = UserPaths::AssetsDir();
    if (config_.userDir.empty()) config_.userDir = UserPaths::DataDir();
    else UserPaths::EnsureDir(config_.userDir);
    if (config_.configDir.empty()) config_.configDir = UserPaths::ConfigDir();
    if (config_.logToFile) Debug::OpenLogFile(config_.userDir + "/lineracer.log");
    if (!config_.firstLogLine.empty()) Debug::Log(config_.firstLogLine);
    uint64_t seed = config_.seed ? config_.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    rng_.seed(seed);
    resources_ = std::make_unique<ResourceCache>(config_.assetsRoot);
    prefs_ = std::make_unique<PreferenceStore>(config_.userDir + "/prefs.sqlite");
    window_ = std::make_unique<NullWindow>();
    renderer_ = std::make_unique<NullRenderer>();
    audio_ = std::make_unique<NullAudio>();
    scene_ = std::make_unique<Scene>(-1, "Empty");
    if (config_.installModules) config_.installModules(*this);
}

Engine::~Engine() {
    if (scene_) scene_->BroadcastApplicationQuit();
    UnloadCurrentScene();
    prefs_->Commit();
    modules_.clear();
    if (config_.logToFile) Debug::CloseLogFile();
    g_current = previous_;
}

EngineModule& Engine::AddModule(std::unique_ptr<EngineModule> module) {
    modules_.push_back(std::move(module));
    return *modules_.back();
}

void Engine::UnloadCurrentScene() {
    if (!scene_) return;
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnSceneUnloading(*scene_);
    scene_->Unload();
    scene_.reset();
}

void Engine::InstallScene(std::unique_ptr<Scene> scene) {
    scene_ = std::move(scene);
}

void Engine::RequestScene(int buildIndex) { pendingScene_ = buildIndex; }

bool Engine::LoadSceneNow(int buildIndex) {
    pendingScene_ = -1;
    std::string name;
    std::string path = SceneFileFor(buildIndex, name);
    if (path.empty()) return false;
    // A scene file is compiled once and kept like a template, with the templates it names,
    // while scenes use it: loading it again (the next race) only builds it.
    auto* compiled = static_cast<const Prefab*>(resources_->Find(typeid(Scene), path));
    if (!compiled) {
        auto* text = static_cast<TextAsset*>(resources_->Load(typeid(TextAsset), path));
        if (!text) return false;
        std::string error;
        JsonValue doc = JsonValue::Parse(text->text, &error);
        if (!error.empty()) {
            Debug::LogError(path + ": " + error + "; scene refused");
            return false;
        }
        compiled = static_cast<const Prefab*>(
            resources_->AddMade(typeid(Scene), path, [&] { return Prefab::CompileScene(std::move(doc), path); }));
        if (!compiled) {
            Debug::LogError("Scene " + std::to_string(buildIndex) + " (" + path + ") refused because of the errors above");
            return false;
        }
    }
    UnloadCurrentScene();
    BeginSceneResources();
    resources_->Find(typeid(Scene), path);  // the new scene asks for it (and what it names)
    InstallScene(std::make_unique<Scene>(buildIndex, name));
    SceneLoader::BuildScene(*compiled, *scene_);
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnSceneLoaded(*scene_);
    return true;
}

bool Engine::LoadSceneFromJson(const std::string& json, const std::string& sourceName) {
    std::string error;
    JsonValue doc = JsonValue::Parse(json, &error);
    if (!error.empty()) {
        Debug::LogError(sourceName + ": " + error + "; scene refused");
        return false;
    }
    auto compiled = Prefab::CompileScene(std::move(doc), sourceName);
    if (!compiled) return false;
    UnloadCurrentScene();
    BeginSceneResources();
    InstallScene(std::make_unique<Scene>(-1, sourceName));
    SceneLoader::BuildScene(*compiled, *scene_);
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnSceneLoaded(*scene_);
    return true;
}

// What the old scene alone used is released once the new one has run its first frame
// (its Awake and Start calls ask for everything it keeps using).
void Engine::BeginSceneResources() {
    resources_->BeginScene();
    releaseAfterFrames_ = 2;
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    audio_->SetPaused(paused);
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnApplicationPause(paused);
    if (scene_) scene_->BroadcastApplicationPause(paused);
}

void Engine::CommitPrefs() { prefs_->Commit(); }

// The frame, in order (the modules' own order is InstallStandardModules'):
//   1. time advances; input is polled (window events, focus changes); modules' frame
//      begin (services, then UI input)
//   2. pending Starts, then fixed steps from the accumulator (bounded catch-up):
//      FixedUpdate callbacks, then each module's fixed step (physics and its contacts)
//   3. pending Starts of behaviours enabled meanwhile, then Update
//   4. scheduled calls (Invoke) and routines
//   5. LateUpdate, then modules that read final poses: animation, camera brains, canvases
//   6. render and present
//   7. end of frame: deferred destroys, modules' frame end, the requested scene switch,
//      the preference commit
// An error thrown by the game stops a debug build with its message; a release build logs
// it and still runs the end of the frame, so destroys, the scene switch and the commit
// happen in their order.
bool Engine::Frame(float deltaSeconds) {
    try {
        RunFrameBody(deltaSeconds);
    } catch (const std::exception& ex) {
        FrameFailed(ex.what());
    }
    try {
        scene_->EndOfFrame(clock_.time);
        for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnFrameEnd(*this);
        if (releaseAfterFrames_ > 0 && --releaseAfterFrames_ == 0) resources_->ReleaseUnused();
        if (pendingScene_ >= 0) LoadSceneNow(pendingScene_);
    } catch (const std::exception& ex) {
        FrameFailed(ex.what());
    }
    prefs_->Commit();
    if (prefs_->isSaving() != savingShown_) {
        savingShown_ = prefs_->isSaving();
        window_->ShowNotice(savingShown_ ? "" : "progress is not being saved");
    }
    return !quit_;
}

void Engine::FrameFailed(const char* what) {
    clock_.inFixedStep = false;
    Debug::LogError(std::string("Frame aborted by an error: ") + what);
#ifdef LINERACER_ASSERTS
    // The stop must say why even when the log is quiet (tests, benchmarks).
    std::fprintf(stderr, "Frame aborted by an error: %s\n", what);
    std::abort();
#endif
}

void Engine::RunFrameBody(float deltaSeconds) {
    clock_.unscaledDeltaTime = deltaSeconds;
    clock_.deltaTime = deltaSeconds * clock_.timeScale;
    clock_.unscaledTime += deltaSeconds;
    clock_.time += clock_.deltaTime;
    ++clock_.frameCount;

    input_.BeginFrame();
    bool focusChanged = false, focused = true;
    if (!window_->PollEvents(input_, focusChanged, focused)) quit_ = true;
    if (focusChanged) SetApplicationPaused(!focused);
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnFrameBegin(*this);

    scene_->RunPendingStarts();
    fixedAccumulator_ += clock_.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ >= clock_.fixedDeltaTime && steps < config_.maxFixedStepsPerFrame) {
        clock_.inFixedStep = true;
        clock_.fixedTime += clock_.fixedDeltaTime;
        scene_->FixedUpdate();
        for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnFixedStep(*scene_, clock_.fixedDeltaTime);
        clock_.inFixedStep = false;
        fixedAccumulator_ -= clock_.fixedDeltaTime;
        ++steps;
    }
    if (steps == config_.maxFixedStepsPerFrame && fixedAccumulator_ > clock_.fixedDeltaTime) fixedAccumulator_ = 0;

    scene_->RunPendingStarts();
    scene_->Update();
    scene_->RunScheduled(clock_.time, clock_.unscaledTime);
    scene_->LateUpdate();
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnAfterLateUpdate(*scene_);

    if (!window_->isHeadless()) {
        renderer_->Render(*scene_, window_->width(), window_->height());
        for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnRender(*scene_);
        window_->Present();
    }
    audio_->Update();
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames && !quit_; ++i) Frame(config_.fixedFrameTime);
}

void Engine::StepSeconds(double seconds) {
    int frames = static_cast<int>(seconds / config_.fixedFrameTime + 0.5);
    StepFrames(frames);
}
