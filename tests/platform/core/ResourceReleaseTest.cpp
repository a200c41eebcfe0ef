#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Prefab.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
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

// A scene file is compiled once: loading it again builds the kept copy, which keeps the
// templates it names while it is kept. Another scene lets both go, and the file then
// compiles again.
TEST_F(ResourceReleaseTest, ASceneFileIsCompiledOnceWhileScenesUseIt) {
    std::filesystem::create_directories(root_->path() + "/scenes");
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(root_->path() + "/scenes/" + name + ".json") << text;
    };
    write("index", R"({"scenes": ["Race", "Home"]})");
    write("Race", R"({"objects": [{"name": "Car", "children": [{"template": "Wheel", "position": [1, 0, 0]}]}]})");
    write("Home", R"({"objects": [{"name": "Menu"}]})");
    ResourceCache& cache = engine().resources();
    auto built = [&] {
        GameObject* car = GameObject::Find("Car");
        Transform* wheel = car ? car->transform()->Find("Wheel") : nullptr;
        return wheel && wheel->localPosition().x == 1;
    };

    cache.BeginScene();  // as after the first scene: nothing below is kept for good
    ASSERT_TRUE(engine().LoadSceneNow(0));
    Step(3);  // past the release after a scene change
    ASSERT_TRUE(built());
    Asset* compiled = cache.Find(typeid(Scene), "scenes/Race");
    Asset* wheel = cache.Find(typeid(Prefab), "Wheel");
    ASSERT_TRUE(compiled);
    ASSERT_TRUE(wheel);

    for (int again = 0; again < 2; ++again) {
        ASSERT_TRUE(engine().LoadSceneNow(0));
        Step(3);
        EXPECT_TRUE(built());
        EXPECT_EQ(cache.Find(typeid(Scene), "scenes/Race"), compiled) << "the kept copy is built again";
        EXPECT_EQ(cache.Find(typeid(Prefab), "Wheel"), wheel) << "what the file names stays with it";
    }

    ASSERT_TRUE(engine().LoadSceneNow(1));
    Step(3);
    EXPECT_FALSE(cache.Find(typeid(Scene), "scenes/Race")) << "released with the scene that used it";
    EXPECT_FALSE(cache.Find(typeid(Prefab), "Wheel"));
    ASSERT_TRUE(engine().LoadSceneNow(0));
    EXPECT_TRUE(built()) << "compiled again, with its template loaded again";
}

}  // namespace
