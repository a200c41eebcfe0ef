#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "tests/support/TempDir.h"

// Fixture for scene-level tests: a fresh headless engine with its own temporary user
// folder, the build's assets, a fixed seed and captured log lines. Every service (and
// the event bus) is dropped before and after each test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Engine& engine() { return *engine_; }
    // Ends the engine (committing the store) and starts a new one on the same user folder.
    void RestartEngine();
    void StopEngine();
    EngineConfig MakeConfig() const;

    // Loads a scene from JSON ({"objects": [...]}); fails the test if it is refused.
    void LoadSceneJson(const std::string& json);
    // Loads a scene by build index; fails the test if it is refused.
    void LoadScene(int buildIndex);
    // Serves a template compiled from `json` under a resource path ("JiangLiLevel/JiangLi0");
    // fails the test if it does not compile.
    void ServeTemplate(const std::string& path, const std::string& json);
    // Object by path from the scene's roots ("Canvas/Panel/Button"), inactive included.
    GameObject* Find(const std::string& path) const;
    template <class T>
    T* FindComponent(const std::string& path) const {
        GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    void Step(int frames = 1) { engine_->StepFrames(frames); }
    void StepSeconds(double seconds) { engine_->StepSeconds(seconds); }

    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<std::string>& logs() const { return logs_; }
    bool LogContains(const std::string& text) const;
    bool ErrorContains(const std::string& text) const;
    void ClearLogs() { errors_.clear(); logs_.clear(); }

    std::unique_ptr<TempDir> userDir_;
    std::unique_ptr<Engine> engine_;
    uint64_t seed_ = 1;

private:
    std::vector<std::string> errors_, logs_;
    Debug::Sink previousSink_;
};
