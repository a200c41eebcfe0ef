#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "tests/support/EngineTest.h"

namespace {

// Templates stand for a track: the scene that used one gives it back at the next change,
// with what it pulled in; shared and earlier assets stay where they are.
class ResourceReleaseTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = std::make_unique<TempDir>();
        auto write = [&](const std::string& name, const std::string& text) {
            std::ofstream(root_->path() + "/" + name) << text;
        };
        write("Shared.json", R"({"name": "Shared"})");
        write("Wheel.json", R"({"name": "Wheel"})");
        write("Note.txt", "text stays");
        for (int i = 0; i < 3; ++i)
            write("Track" + std::to_string(i) + ".json", R"({"name": "Track", "children": [{"template": "Wheel"}]})");
        // Templates load their nested templates through the current engine.
        StopEngine();
        EngineConfig config = MakeConfig();
        config.assetsRoot = root_->path();
        engine_ = std::make_unique<Engine>(config);
    }
    std::unique_ptr<TempDir> root_;
};

TEST_F(ResourceReleaseTest, WhatTheNewSceneDoesNotAskForIsReleased) {
    ResourceCache& cache = engine().resources();
    auto load = [&](const char* path) { return cache.Load(typeid(Prefab), path); };
    Asset* early = load("Shared");  // before the first scene: shared for good
    cache.Load(typeid(TextAsset), "Note");
    ASSERT_TRUE(early);

    cache.BeginScene();
    Asset* track0 = load("Track0");
    ASSERT_TRUE(track0);
    EXPECT_EQ(cache.ReleaseUnused(), 0u);

    cache.BeginScene();  // the next race asks for its own track only
    load("Track1");
    EXPECT_EQ(cache.ReleaseUnused(), 1u) << "Track0 goes; Wheel stays with Track1";
    EXPECT_EQ(load("Shared"), early);

    cache.BeginScene();  // a retry of the same race keeps its track and what it loaded
    Asset* track1 = load("Track1");
    EXPECT_EQ(cache.ReleaseUnused(), 0u);
    EXPECT_EQ(load("Track1"), track1);

    cache.BeginScene();  // nothing asked for: the track and its wheel go, text stays
    EXPECT_EQ(cache.ReleaseUnused(), 2u);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_NE(load("Track2"), nullptr) << "a released asset loads again when asked for";
}

}  // namespace
