/*
 * Reads JSON settings through dotted keys with a fallback for each lookup, and checks which
 * problems are logged and which stay silent. Parse is tested directly on text, Load on a path that
 * does not exist, and Current through the settings.json of a running engine. The last kind needs
 * the file written before the engine is restarted.
 */
#include "platform/sdk/Settings.h"

#include <filesystem>
#include <fstream>

#include "tests/support/EngineTest.h"

namespace {

class SettingsTest : public EngineTest {};

TEST_F(SettingsTest, DottedKeysReachNestedObjectsAndArrays) {
    Settings s = Settings::Parse(R"({"ads": {"latencySeconds": 2.5, "fill": "never", "seed": 7},
                                     "messaging": {"messages": [{"from": "news"}]}, "on": true})");
    EXPECT_DOUBLE_EQ(s.GetNumber("ads.latencySeconds", 1), 2.5);
    EXPECT_EQ(s.GetString("ads.fill", "always"), "never");
    EXPECT_EQ(s.GetInt("ads.seed", 1), 7);
    EXPECT_TRUE(s.GetBool("on", false));
    EXPECT_EQ(s.Count("messaging.messages"), 1u);
    // A number in the key is an array index from 0. The array has one element, so index 1 on the
    // next line gives the fallback, and no error is logged for it.
    EXPECT_EQ(s.GetString("messaging.messages.0.from", ""), "news");
    EXPECT_EQ(s.GetString("messaging.messages.1.from", "none"), "none");
    EXPECT_EQ(s.GetInt("ads.missing", 42), 42);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SettingsTest, WrongTypesAndBadFilesFallBackWithOneLineNamingTheKey) {
    // The second argument is the name used for this text in error messages.
    Settings s = Settings::Parse(R"({"ads": {"seed": "seven", "latencySeconds": 1.5}})", "my.json");
    EXPECT_EQ(s.GetInt("ads.seed", 1), 1);
    // 1.5 is not cut down to 1: the caller gets its fallback 3 and a second error is logged.
    EXPECT_EQ(s.GetInt("ads.latencySeconds", 3), 3) << "a fraction is no whole number";
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[0].find("my.json"), std::string::npos);
    EXPECT_NE(errors()[0].find("ads.seed"), std::string::npos);

    ClearLogs();
    Settings broken = Settings::Parse("{ not json", "broken.json");
    // Broken text gives a usable object without values. The single error belongs to the parsing;
    // lookups that then fall back add none.
    EXPECT_EQ(broken.GetString("ads.fill", "always"), "always");
    EXPECT_EQ(errors().size(), 1u);

    ClearLogs();
    Settings missing = Settings::Load(userDir_->path() + "/nowhere/settings.json");
    EXPECT_FALSE(missing.Has("ads"));
    EXPECT_TRUE(errors().empty()) << "no settings file is the normal case";
}

TEST_F(SettingsTest, CurrentReadsTheEngineConfigFolder) {
    std::filesystem::create_directories(engine().config().configDir);
    std::ofstream(engine().config().configDir + "/settings.json") << R"({"storePageId": "lineracer"})";
    // The engine from SetUp was started before this file existed, so a new one is needed to pick
    // it up.
    RestartEngine();
    EXPECT_EQ(Settings::Current().GetString("storePageId", ""), "lineracer");
}

}  // namespace

namespace {

// A fresh engine reads its settings again, even when it takes the old one's address.
TEST_F(SettingsTest, EveryEngineReadsItsOwnSettings) {
    std::filesystem::create_directories(engine().config().configDir);
    for (const char* id : {"first", "second", "third"}) {
        std::ofstream(engine().config().configDir + "/settings.json", std::ios::trunc) << R"({"storePageId": ")" << id << R"("})";
        // The old engine is stopped before the next is created, which lets the new one take over
        // its address. Settings remembered by address alone would then return the id of the round
        // before.
        StopEngine();
        RestartEngine();
        EXPECT_EQ(Settings::Current().GetString("storePageId", ""), id);
    }
}

}  // namespace
