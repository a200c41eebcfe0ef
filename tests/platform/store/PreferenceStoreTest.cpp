#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/core/Behaviour.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngineConfig.h"

namespace {

using PreferenceStoreTest = EngineTest;

TEST_F(PreferenceStoreTest, TypesDefaultsAndMismatchedReads) {
    EXPECT_FALSE(PlayerPrefs::HasKey("gold"));
    EXPECT_EQ(PlayerPrefs::GetInt("gold"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("gold", 150), 150);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "");
    PlayerPrefs::SetInt("gold", 42);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "名字\tname");
    EXPECT_EQ(PlayerPrefs::GetInt("gold"), 42);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "名字\tname");
    // Another type reads as the default.
    EXPECT_EQ(PlayerPrefs::GetFloat("gold", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("s", 9), 9);
    PlayerPrefs::SetFloat("gold", 1.5f);  // a key changes type on write
    EXPECT_EQ(PlayerPrefs::GetInt("gold", 3), 3);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
}

TEST_F(PreferenceStoreTest, ValuesSurviveRestartsAndDeleteAllIsDurable) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::SetFloat("gold", 1234.75f);  // gold is a float: its fraction must come back
    PlayerPrefs::SetFloat("small", -0.125f);
    Step();
    RestartEngine();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("b"), "x");
    EXPECT_EQ(PlayerPrefs::GetFloat("gold"), 1234.75f);
    EXPECT_EQ(PlayerPrefs::GetFloat("small"), -0.125f);
    EXPECT_EQ(PlayerPrefs::GetInt("gold", -1), -1) << "still a float after the restart";
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("c", 3);
    RestartEngine();  // the exit commit carries both
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
}

TEST_F(PreferenceStoreTest, GarbageFileIsMovedAsideAndAFreshStoreStarts) {
    StopEngine();
    std::string dir = MakeConfig().userDir;
    {
        std::ofstream f(dir + "/prefs.sqlite", std::ios::binary);
        f << "this is not a database at all, just some text that is long enough to look like one";
    }
    RestartEngine();
    EXPECT_TRUE(ErrorContains("is not a valid store"));
    PlayerPrefs::SetInt("fresh", 1);
    RestartEngine();
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    int asides = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find("prefs.sqlite.broken-") == 0) ++asides;
    EXPECT_EQ(asides, 1);
}

// Runs `writeFrames` in a forked child, which reports each committed frame through
// `Report`, and kills the child with SIGKILL once `frames` were reported. Returns the
// last frame reported (less than `frames` when the child stopped on its own).
int KillWriterAfter(int frames, const std::function<void(const std::function<void(int)>& report)>& writeFrames) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return 0;
    pid_t child = fork();
    if (child < 0) return 0;
    if (child == 0) {
        close(pipeFd[0]);
        writeFrames([&](int frame) {
            if (write(pipeFd[1], &frame, sizeof frame) != sizeof frame) _exit(1);
        });
        _exit(1);
    }
    close(pipeFd[1]);
    int last = 0, got = 0;
    while (last < frames && read(pipeFd[0], &got, sizeof got) == sizeof got) last = got;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipeFd[0]);
    return last;
}

// The frame's values, each 200 characters of one letter: a torn frame shows mixed letters.
std::string FrameText(int frame) { return std::string(200, static_cast<char>('a' + frame % 26)); }

TEST(PreferenceStoreCrash, KilledWriterLeavesEveryCommittedFrame) {
    TempDir dir;
    std::string file = dir.path() + "/prefs.sqlite";
    const int last = KillWriterAfter(200, [&](const std::function<void(int)>& report) {
        PreferenceStore store(file);
        for (int frame = 1;; ++frame) {
            store.SetInt("frame", frame);
            for (int k = 0; k < 20; ++k) store.SetString("key" + std::to_string(k), FrameText(frame));
            store.Commit();
            report(frame);
        }
    });
    ASSERT_GE(last, 200) << "the writer stopped early";

    PreferenceStore reopened(file);
    int frame = reopened.GetInt("frame");
    EXPECT_GE(frame, last);
    // Every value belongs to one frame: nothing torn.
    for (int k = 0; k < 20; ++k) EXPECT_EQ(reopened.GetString("key" + std::to_string(k)), FrameText(frame));
}

// Killed again and again at random moments, each run continuing the last: every frame
// committed before a kill is there after it, untorn, and nothing is ever moved aside.
TEST(PreferenceStoreCrash, WritersKilledOverAndOverNeverLoseACommittedFrame) {
    TempDir dir;
    std::string file = dir.path() + "/prefs.sqlite";
    std::mt19937 rng(7);
    int committed = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const int start = committed;
        const int stopAfter = std::uniform_int_distribution<int>(1, 60)(rng);
        const int last = KillWriterAfter(start + stopAfter, [&](const std::function<void(int)>& report) {
            PreferenceStore store(file);
            if (store.GetInt("frame") < start) _exit(1);
            for (int frame = start + 1;; ++frame) {
                store.SetInt("frame", frame);
                for (int k = 0; k < 10; ++k) store.SetString("key" + std::to_string(k), FrameText(frame));
                store.Commit();
                report(frame);
            }
        });
        PreferenceStore reopened(file);
        ASSERT_TRUE(reopened.isSaving());
        const int frame = reopened.GetInt("frame");
        EXPECT_GE(frame, last);
        for (int k = 0; k < 10; ++k) EXPECT_EQ(reopened.GetString("key" + std::to_string(k)), FrameText(frame));
        committed = frame;
    }
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".broken"), std::string::npos) << e.path();
}

// The engine's own end-of-frame commit: a game killed mid-session keeps every frame
// that finished, with no value torn between two frames.
TEST(PreferenceStoreCrash, KilledEngineLeavesEveryFinishedFrame) {
    struct Writer : Behaviour {
        int frame = 0;
        void Update() override {
            ++frame;
            PlayerPrefs::SetInt("frame", frame);
            PlayerPrefs::SetFloat("gold", frame + 0.5f);
            for (int k = 0; k < 20; ++k) PlayerPrefs::SetString("key" + std::to_string(k), FrameText(frame));
        }
    };
    TempDir dir;
    const EngineConfig config = TestEngineConfig(dir);
    const int last = KillWriterAfter(120, [&](const std::function<void(int)>& report) {
        Debug::SetQuiet(true);
        Engine engine(config);
        auto* writer = GameObject::Create("Writer")->AddComponent<Writer>();
        for (;;) {
            engine.StepFrames(1);  // the store is only ever committed by the frame itself
            report(writer->frame);
        }
    });
    ASSERT_GE(last, 120) << "the child engine stopped early";

    PreferenceStore reopened(config.userDir + "/prefs.sqlite");
    const int frame = reopened.GetInt("frame");
    ASSERT_GE(frame, last);
    EXPECT_EQ(reopened.GetFloat("gold"), frame + 0.5f);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(reopened.GetString("key" + std::to_string(k)), FrameText(frame)) << k;
}

}  // namespace
