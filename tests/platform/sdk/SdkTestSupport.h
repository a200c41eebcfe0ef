#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdk/WallClock.h"
#include "tests/support/EngineTest.h"

// A fresh engine with a wall clock the test sets, and files written into its folders.
class SdkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WallClock::SetForTests([this] { return now; });
    }
    void TearDown() override {
        WallClock::SetForTests(nullptr);
        EngineTest::TearDown();
    }
    // Writes `text` to `name` in the engine's config folder; returns the full path.
    std::string WriteConfig(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(engine().config().configDir);
        std::string path = engine().config().configDir + "/" + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    std::string DataPath(const std::string& name) { return engine().config().userDir + "/" + name; }

    double now = 1'700'000'000;  // 2023-11-14 22:13:20 UTC
};
