// The game itself, launched as a player would, on a user folder an unlucky player or an
// attacker left behind: it starts, plays, exits 0, and keeps every committed value.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/store/PreferenceStore.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// What a launch left behind. The exit code starts at -1, which no finished child can give.
struct Outcome {
    int exitCode = -1;
    std::string output;
    bool Says(const std::string& text) const { return output.find(text) != std::string::npos; }
};

class LaunchFaultTest : public ::testing::Test {
protected:
    std::string DataDir() const { return home_.path() + "/data/lineracer"; }
    std::string ConfigDir() const { return home_.path() + "/config/lineracer"; }
    // The path has to match what the child works out from XDG_DATA_HOME, since tests write and
    // read the store here directly.
    std::string Store() const { return DataDir() + "/prefs.sqlite"; }

    void SetUp() override {
        fs::create_directories(DataDir());
        fs::create_directories(ConfigDir());
    }

    // `lineracer --headless --frames 120` on this user folder; `fileSizeLimit` stands in
    // for a full disk.
    Outcome Launch(rlim_t fileSizeLimit = RLIM_INFINITY, std::vector<std::string> args = {"--frames", "120"}) {
        // Kept beside the data and config folders, so wiping those leaves it alone. It is
        // truncated by each launch, and an Outcome therefore holds the output of one run.
        std::string log = home_.path() + "/run.log";
        pid_t pid = fork();
        if (pid == 0) {
            // Set in the child after the fork, so the test process keeps its own environment.
            setenv("XDG_DATA_HOME", (home_.path() + "/data").c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home_.path() + "/config").c_str(), 1);
            setenv("LINERACER_ASSETS", LINERACER_TEST_ASSETS, 1);
            if (!freopen(log.c_str(), "w", stderr)) _exit(90);
            // Standard output joins standard error in the log, so messages are found whichever
            // stream they went to.
            dup2(fileno(stderr), 1);
            if (fileSizeLimit != RLIM_INFINITY) {
                // Going over the limit would normally kill the process with this signal. Ignored,
                // it turns into a failed write, as on a full disk, and both the ignoring and the
                // limit carry over through execv. The limit covers the log too.
                signal(SIGXFSZ, SIG_IGN);
                rlimit r{fileSizeLimit, fileSizeLimit};
                setrlimit(RLIMIT_FSIZE, &r);
            }
            std::string exe = std::string(LINERACER_BINARY_DIR) + "/app/lineracer";
            std::vector<std::string> all = {exe, "--headless", "--seed", "3"};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            // The pointers borrow from the strings in all, which must be complete before this
            // loop, as growing the vector could move them.
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            // Reached when execv fails. _exit skips the exit handlers and buffered output copied
            // from the test process, and 90 and 91 tell a failed setup from the game's own codes.
            _exit(91);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        Outcome run;
        // A crash is reported the way a shell does it, as 128 plus the signal: a segmentation
        // fault, signal 11, gives 139.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::ifstream in(log);
        run.output.assign(std::istreambuf_iterator<char>(in), {});
        return run;
    }

    // Writes a known profile for ExpectProfileKept to look for. extra runs after the defaults and
    // before the commit, so it can overwrite them, as when Gold goes from 285 to -50. The store is
    // closed on return, before a launch opens it.
    void SaveProfile(const std::function<void(PreferenceStore&)>& extra = {}) {
        PreferenceStore store(Store());
        store.SetFloat("Gold", 285);
        store.SetString("keyUserId", "player-1");
        store.SetInt("level", 6);
        if (extra) extra(store);
        ASSERT_TRUE(store.Commit());
    }

    void ExpectProfileKept() {
        PreferenceStore store(Store());
        EXPECT_TRUE(store.isSaving());
        // At least, not exactly, because a launch plays the game and may earn gold.
        EXPECT_GE(store.GetFloat("Gold"), 285);
        EXPECT_EQ(store.GetString("keyUserId"), "player-1");
        int broken = 0;
        // A store set aside as broken would leave a file with this prefix, even if a new store had
        // taken its place.
        for (auto& e : fs::directory_iterator(DataDir()))
            if (e.path().filename().string().find("prefs.sqlite.broken") == 0) ++broken;
        EXPECT_EQ(broken, 0);
    }

    TempDir home_;
};

TEST_F(LaunchFaultTest, OutOfRangeStoredValuesFallBackWithOneLineEach) {
    struct Case {
        const char* name;
        std::function<void(PreferenceStore&)> write;
        const char* line;
    };
    // Some expected lines stop before the upper bound, so they still match when the number of cars
    // or bonuses changes.
    const Case cases[] = {
        {"level too high", [](PreferenceStore& s) { s.SetInt("level", 99999); }, "Stored level = 99999 is outside 0 to 239; using 0"},
        {"level negative", [](PreferenceStore& s) { s.SetInt("level", -7); }, "Stored level = -7 is outside 0 to 239; using 0"},
        {"unknown car", [](PreferenceStore& s) { s.SetInt("SelectedCar", 4000); }, "Stored SelectedCar = 4000 is outside 0 to"},
        {"colour slot", [](PreferenceStore& s) { s.SetInt("SelectedCarColor0", 9); }, "Stored SelectedCarColor0 = 9 is outside 0 to 3"},
        {"bonus count", [](PreferenceStore& s) { s.SetInt("jiangLiLevel", -1); }, "Stored jiangLiLevel = -1 is outside"},
        {"gold negative", [](PreferenceStore& s) { s.SetFloat("Gold", -50); }, "Stored Gold is not an amount"},
        {"gold infinite", [](PreferenceStore& s) { s.SetFloat("Gold", INFINITY); }, "Stored Gold is not an amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole folder goes, so that neither the last case's store nor any file beside it
        // reaches this one.
        fs::remove_all(DataDir());
        fs::create_directories(DataDir());
        SaveProfile(c.write);
        Outcome run = Launch();
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(run.Says(c.line)) << run.output;
        // Repaired: the next launch has nothing to report.
        Outcome again = Launch();
        EXPECT_EQ(again.exitCode, 0);
        EXPECT_FALSE(again.Says("Stored ")) << again.output;
    }
}

TEST_F(LaunchFaultTest, DeeplyNestedSettingsAreRefusedWithOneLine) {
    SaveProfile();
    // A million levels would exhaust the stack of a parser that recurses without a limit, so the
    // depth has to be refused while reading.
    std::ofstream(ConfigDir() + "/settings.json") << std::string(1'000'000, '[') << std::string(1'000'000, ']');
    Outcome run = Launch();
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(0, 2000);
    EXPECT_TRUE(run.Says("nested deeper than 256 levels")) << run.output.substr(0, 2000);
    ExpectProfileKept();
}

TEST_F(LaunchFaultTest, LockedStoreRunsUnsavedAndTheSaveSurvives) {
    SaveProfile();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(Store().c_str(), &holder), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock that keeps the game out. The DELETE matches no row, so the
    // profile itself is untouched.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM prefs WHERE 0;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    Outcome run = Launch();
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    // In exclusive locking mode the lock outlasts the transaction, so the connection must be
    // closed before the store is read again.
    sqlite3_close(holder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Says("progress will not be saved")) << run.output;
    ExpectProfileKept();
    EXPECT_EQ(Launch().exitCode, 0);
    ExpectProfileKept();
}

// The disk is full at launch, then during play: the save stays, the log stays short.
TEST_F(LaunchFaultTest, FullDiskNeverCostsTheSave) {
    SaveProfile();
    // With 0 no file can take a single byte. With the store's present size its pages can be
    // rewritten, but the file cannot grow.
    for (rlim_t limit : {rlim_t{0}, static_cast<rlim_t>(fs::file_size(Store()))}) {
        SCOPED_TRACE(limit);
        Outcome run = Launch(limit);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        size_t lines = std::count(run.output.begin(), run.output.end(), '\n');
        EXPECT_LT(lines, 40u) << run.output;
        ExpectProfileKept();
    }
    EXPECT_EQ(Launch().exitCode, 0);
    ExpectProfileKept();
}

TEST_F(LaunchFaultTest, NumericFlagsMustBeFiniteAndInRange) {
    struct Case {
        std::vector<std::string> args;
        const char* line;
    };
    const Case cases[] = {
        {{"--seconds", "nan"}, "--seconds needs a number from 0 to 86400"},
        {{"--seconds", "inf"}, "--seconds needs a number from 0 to 86400"},
        {{"--seconds", "40000000"}, "--seconds needs a number from 0 to 86400"},
        {{"--seconds", "-1"}, "--seconds needs a number from 0 to 86400"},
        {{"--skill", "nan"}, "--skill needs a number from 0 to 1"},
        {{"--skill", "1.5"}, "--skill needs a number from 0 to 1"},
        {{"--frames", "99999999999"}, "--frames needs a non-negative integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        Outcome run = Launch(RLIM_INFINITY, c.args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_TRUE(run.Says(c.line)) << run.output;
    }
    // These arguments replace the default frame count. Half a second comes out as 30 frames, so
    // simulated time runs at 60 frames per second.
    Outcome fine = Launch(RLIM_INFINITY, {"--seconds", "0.5", "--skill", "0.25"});
    EXPECT_EQ(fine.exitCode, 0) << fine.output;
    EXPECT_TRUE(fine.Says("frames 30,")) << fine.output;
}

TEST_F(LaunchFaultTest, GarbageStoreIsMovedAsideAndTheGameStartsFresh) {
    std::ofstream(Store(), std::ios::binary) << std::string(10000, '\x7f');
    Outcome run = Launch();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Says("is not a valid store")) << run.output;
    // Opens the store the game made in place of the garbage; the key shows that starting values
    // were written and saved.
    PreferenceStore store(Store());
    EXPECT_TRUE(store.HasKey("UnlockCar0"));
}

}  // namespace
