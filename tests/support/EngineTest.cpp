/*
 * Builds and takes down the engine a scene test runs in. SetUp makes the temporary folder,
 * redirects the log, resets the singletons and then starts the engine from that folder and the
 * seed. Log lines are sorted into errors and the rest as they arrive, and the loading helpers
 * quote the newest error when they fail.
 */
#include "tests/support/EngineTest.h"

#include "core/SingletonResets.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "tests/support/TestEngineConfig.h"

EngineConfig EngineTest::MakeConfig() const { return TestEngineConfig(*userDir_, seed_); }

void EngineTest::SetUp() {
    userDir_ = std::make_unique<TempDir>();
    Debug::SetQuiet(true);
    // The sink captures this fixture, so TearDown has to put the previous one back before the
    // fixture goes away.
    previousSink_ = Debug::SetCapture([this](LogLevel level, const std::string& line) {
        (level == LogLevel::Error ? errors_ : logs_).push_back(line);
    });
    SingletonResets::ResetAll();
    engine_ = std::make_unique<Engine>(MakeConfig());
}

void EngineTest::TearDown() {
    // Services first, while the engine they were built in still runs.
    SingletonResets::ResetAll();
    engine_.reset();
    Debug::SetCapture(std::move(previousSink_));
    Debug::SetQuiet(false);
    userDir_.reset();
}

void EngineTest::StopEngine() { engine_.reset(); }

void EngineTest::RestartEngine() {
    // The old engine is destroyed before the new one is built, so the two never use the same user
    // folder at once.
    engine_.reset();
    engine_ = std::make_unique<Engine>(MakeConfig());
}

void EngineTest::LoadSceneJson(const std::string& json) {
    ASSERT_TRUE(engine_->LoadSceneFromJson(json, "<test scene>")) << (errors_.empty() ? "" : errors_.back());
}

void EngineTest::LoadScene(int buildIndex) {
    ASSERT_TRUE(engine_->LoadSceneNow(buildIndex)) << (errors_.empty() ? "" : errors_.back());
}

void EngineTest::ServeTemplate(const std::string& path, const std::string& json) {
    // A parse error comes back in this string, while a failed compile shows as a null prefab with
    // its reason in the captured errors.
    std::string error;
    JsonValue doc = JsonValue::Parse(json, &error);
    ASSERT_TRUE(error.empty()) << path << ": " << error;
    auto prefab = Prefab::Compile(std::move(doc), path);
    ASSERT_TRUE(prefab) << path << ": " << (errors_.empty() ? "" : errors_.back());
    engine_->resources().Add(typeid(Prefab), path, std::move(prefab));
}

GameObject* EngineTest::Find(const std::string& path) const {
    // For "Canvas/Panel/Button" the root must be named "Canvas" and "Panel/Button" is looked up
    // below it; without a slash the whole path is the root's name.
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (Transform* root : engine_->scene().roots()) {
        if (root->gameObject()->name != first) continue;
        if (slash == std::string::npos) return root->gameObject();
        // Roots can share a name, so a miss below one goes on to the next.
        if (Transform* t = root->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

bool EngineTest::LogContains(const std::string& text) const {
    for (const auto& l : logs_)
        if (l.find(text) != std::string::npos) return true;
    // Error lines are kept apart from the other lines, so both lists have to be searched.
    return ErrorContains(text);
}

bool EngineTest::ErrorContains(const std::string& text) const {
    for (const auto& l : errors_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}
