#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/HapticDevice.h"
#include "platform/core/SystemLocale.h"
#include "tests/support/EngineTest.h"

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string because setenv may invalidate the pointer that
        // getenv returned. nullopt marks a variable that was not set, which differs from one set
        // to empty text.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // Newest first matters when one name is set more than once. LANG set three times leaves
        // three entries, and only the oldest holds the value from before the test, so it must be
        // written last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class SdlBackendTest : public EngineTest {};

// SDL's "disk" driver writes the mixed output to a file: a played clip must reach it.
TEST_F(SdlBackendTest, MixerPlaysAClipIntoTheDevice) {
    ScopedEnv env;
    std::string out = userDir_->path() + "/mix.raw";
    // Both variables must be in place before the device is created, because SDL reads them while
    // it opens its audio driver.
    env.Set("SDL_AUDIODRIVER", "disk");
    env.Set("SDL_DISKAUDIOFILE", out.c_str());
    std::unique_ptr<AudioDevice> device = CreateSdlAudioDevice();
    if (!device) GTEST_SKIP() << "SDL has no disk audio driver here";
    engine().SetAudio(std::move(device));
    LoadSceneJson(R"({"objects":[{"name":"S","components":[{"type":"AudioSource","clip":"Audio/crash"}]}]})");
    ASSERT_TRUE(FindComponent<AudioSource>("S")->isPlaying());
    // Mixing runs in real time apart from the engine's frames, so the test has to wait on the wall
    // clock for samples to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    engine().SetAudio(std::make_unique<NullAudio>());  // closes the mixer and the file

    std::ifstream in(out, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 4096u);
    int peak = 0;
    // Samples are read as signed 16-bit, low byte first. The uint8_t casts stop a high byte from
    // spreading its sign: 0x18, 0xFC join to 0xFC18, which is -1000 and counts as a peak of 1000.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8)));
    EXPECT_GT(peak, 3000);
}

TEST_F(SdlBackendTest, RumbleWithoutADeviceDoesNothing) {
    std::unique_ptr<HapticDevice> haptics = CreateSdlHapticDevice();
    ASSERT_TRUE(haptics);
    haptics->Pulse();
    haptics->Pulse();
    EXPECT_TRUE(errors().empty());
}

TEST_F(SdlBackendTest, PlatformLocaleFollowsTheEnvironment) {
    ScopedEnv env;
    // These three take precedence over LANG in the usual locale lookup, so one left over from the
    // developer's shell would hide the values tried below.
    env.Set("LANGUAGE", nullptr);
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"en_US.UTF-8", SystemLanguage::English},
    };
    for (const auto& [lang, expected] : cases) {
        SCOPED_TRACE(lang);
        env.Set("LANG", lang);
        EXPECT_EQ(SystemLocale::Classify(SystemLocale::QueryPlatform()), expected);
    }
}

}  // namespace
