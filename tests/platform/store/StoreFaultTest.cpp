// Faults an unlucky player meets: a damaged file, a lock, a read-only folder, a full disk,
// a table of an older shape, a killed process. Each ends with nothing committed lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/core/Backends.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/sdk/SqliteDatabase.h"
#include "platform/store/PreferenceStore.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Captures error lines for the life of the object.
class ErrorLines {
public:
    // The lambda holds this object's address, so the object must stay where it is while the
    // capture is in force. Lines below Error are dropped here and not passed on to the previous
    // sink.
    ErrorLines() {
        previous_ = Debug::SetCapture([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) lines.push_back(line);
        });
    }
    // Putting the previous sink back lets captures nest, as long as they end in the reverse order
    // of their start. Tests declare the capture before the store or engine, so errors logged while
    // those shut down still land in a live vector.
    ~ErrorLines() { Debug::SetCapture(std::move(previous_)); }
    bool Contains(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    Debug::Sink previous_;
};

// Lists the names that start with, for example, "prefs.sqlite.broken-", sorted because directory
// order is unspecified. Journals moved aside with a database ("-wal", "-shm") match as well, so
// callers that count databases must filter them out.
std::vector<std::string> BrokenFiles(const std::string& dir, const std::string& name) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string f = e.path().filename().string();
        if (f.find(name + ".broken-") == 0) out.push_back(f);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Replaces the whole content. The stream closes on return, so the bytes are in place before a
// store opens the path.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// A file that is missing or cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// A saved profile, closed cleanly (journal checkpointed into the file).
void SaveProfile(const std::string& file, float gold = 285) {
    PreferenceStore store(file);
    store.SetFloat("Gold", gold);
    store.SetString("keyUserId", "player-1");
    // Fifty keys with values 0 to 49; ExpectProfile samples the last one, UnlockCarSpeed49, to see
    // that the end of the batch is there too.
    for (int i = 0; i < 50; ++i) store.SetInt("UnlockCarSpeed" + std::to_string(i), i);
    ASSERT_TRUE(store.Commit());
}

// Opens a store of its own, so the values come from the file and not from another store's memory.
// It also demands that saving works, so locks, limits and read-only permissions must be lifted
// before the call.
void ExpectProfile(const std::string& file, float gold = 285) {
    PreferenceStore store(file);
    EXPECT_TRUE(store.isSaving());
    EXPECT_EQ(store.GetFloat("Gold"), gold);
    EXPECT_EQ(store.GetString("keyUserId"), "player-1");
    EXPECT_EQ(store.GetInt("UnlockCarSpeed49"), 49);
}

// Runs `body` in a child process and returns its exit code. With `unprivileged` a root
// test drops to "nobody", so file permissions hold as they do for a player.
int InChild(const std::function<int()>& body, bool unprivileged = false) {
    // Empties the stdio buffers before the fork; otherwise the child would inherit pending output
    // and could print it a second time.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Code 90 marks a failed drop, apart from the small codes the bodies return.
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        // _exit ends the child without running destructors or exit handlers for its copies of the
        // parent's objects. Test assertions made in the child would not reach the parent either,
        // so a body reports through its return value alone.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 100 plus the signal number, so SIGKILL (9) reads as 109 and
    // cannot pass for the success code 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Caps the size to which this process may grow any file. Only the soft limit changes, and it is
// held at or below the hard one, so a later call with RLIM_INFINITY can raise it again.
void Limit(rlim_t bytes) {
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = std::min(bytes, r.rlim_max);
    setrlimit(RLIMIT_FSIZE, &r);
}

TEST(StoreFaults, FilesThatHoldNoDatabaseAreMovedAsideWithTheirJournalNeverOverAnEarlierOne) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        {"garbage", [](const std::string& f) { WriteFile(f, std::string(3000, 'x')); }},
        {"truncated", [](const std::string& f) {
             {
                 PreferenceStore store(f);
                 for (int i = 0; i < 400; ++i) store.SetString("note" + std::to_string(i), std::string(100, 'n'));
                 store.Commit();
             }
             // Half of a whole number of pages plus 100 bytes never falls on a page boundary,
             // since SQLite pages are powers of two of at least 512 bytes.
             fs::resize_file(f, fs::file_size(f) / 2 + 100);  // a torn page half-way
         }},
        {"bad header", [](const std::string& f) {
             SaveProfile(f);
             std::string bytes = ReadFile(f);
             // The header is 16 bytes including its closing zero, hence the explicit length: 15
             // visible characters plus the zero. Only the digit differs from a real header, and
             // the pages behind it stay intact.
             bytes.replace(0, 16, "SQLite format 9\0", 16);
             WriteFile(f, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string file = dir.path() + "/prefs.sqlite";
        // The second round damages the file again while the first round's broken files still lie
        // in the folder, so a reused name would overwrite them and show up in the counts below.
        for (int round = 1; round <= 2; ++round) {
            c.damage(file);
            // Written after the damage, when no store has the file open. The text names its round,
            // so a journal can be recognised by content whatever name it was given.
            WriteFile(file + "-wal", "journal of round " + std::to_string(round));
            ErrorLines errors;
            PreferenceStore store(file);
            EXPECT_TRUE(errors.Contains("is not a valid store")) << (errors.lines.empty() ? "" : errors.lines[0]);
            EXPECT_TRUE(store.isSaving());
            store.SetInt("fresh", round);
            EXPECT_TRUE(store.Commit());
            // Each round adds its file and its journal; the first round's stay as they were.
            std::set<std::string> files, journals;
            for (const auto& f : BrokenFiles(dir.path(), "prefs.sqlite")) {
                if (f.ends_with("-wal")) journals.insert(ReadFile(dir.path() + "/" + f));
                else if (!f.ends_with("-shm")) files.insert(f);
            }
            EXPECT_EQ(files.size(), static_cast<size_t>(round));
            for (int r = 1; r <= round; ++r) EXPECT_TRUE(journals.contains("journal of round " + std::to_string(r)));
        }
        PreferenceStore reopened(file);
        EXPECT_EQ(reopened.GetInt("fresh"), 2);
    }
}

// A second connection holding the write lock: the game must wait it out or run unsaved,
// never treat the file as broken.
TEST(StoreFaults, LockedStoreIsLeftAloneAndTheSessionRunsUnsaved) {
    TempDir dir;
    std::string file = dir.path() + "/prefs.sqlite";
    SaveProfile(file);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets other connections read; the exclusive locking
    // mode shuts them out too. The UPDATE matches no row, so the profile itself stays unchanged.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 1 WHERE 0;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        // The store is gone before the lock is released, so ExpectProfile finding 285 afterwards
        // shows that the 150 set in this session never reached the file.
        ErrorLines errors;
        PreferenceStore store(file);
        EXPECT_FALSE(store.isSaving());
        EXPECT_TRUE(errors.Contains("cannot be used")) << (errors.lines.empty() ? "" : errors.lines[0]);
        EXPECT_EQ(errors.lines.size(), 1u);
        store.SetFloat("Gold", 150);  // the session goes on in memory
        EXPECT_EQ(store.GetFloat("Gold"), 150);
        EXPECT_FALSE(store.Commit());
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(BrokenFiles(dir.path(), "prefs.sqlite").empty());
    ExpectProfile(file);
}

TEST(StoreFaults, ReadOnlyFolderRunsOnTheSavedProfileWithoutWriting) {
    TempDir dir;
    std::string folder = dir.path() + "/lineracer";
    fs::create_directories(folder);
    std::string file = folder + "/prefs.sqlite";
    SaveProfile(file);
    // The child may run as another user, who must be able to pass through the outer folder. The
    // inner folder then loses its write permission, so no journal can be created beside the
    // database.
    chmod(dir.path().c_str(), 0755);
    chmod(folder.c_str(), 0555);
    int code = InChild([&] {
        ErrorLines errors;
        PreferenceStore store(file);
        if (store.isSaving()) return 1;
        if (!errors.Contains("the saved profile was read")) return 2;
        if (store.GetFloat("Gold") != 285) return 3;
        store.SetFloat("Gold", 300);
        // A hundred refused commits must not add a hundred log lines: the single line from opening
        // is still the only one.
        for (int i = 0; i < 100; ++i) store.Commit();
        return errors.lines.size() == 1 ? 0 : 4;
    }, true);
    // Write permission has to return before ExpectProfile, which requires a store that can save.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(BrokenFiles(folder, "prefs.sqlite").empty());
    ExpectProfile(file);
}

// The disk fills (the file size limit stands in for it): opening leaves the save alone,
// and refused writes stay in memory, are retried, and land once there is room again.
TEST(StoreFaults, FullDiskNeverCostsTheSaveAndWritesLandOnceThereIsRoom) {
    TempDir dir;
    std::string file = dir.path() + "/prefs.sqlite";
    SaveProfile(file);

    int atOpen = InChild([&] {
        // By default a write beyond the size limit kills the process with SIGXFSZ. Ignoring the
        // signal makes the write fail with an error instead, much as a full disk would.
        signal(SIGXFSZ, SIG_IGN);
        // Limits belong to the process, so setting this one in a child leaves the parent free to
        // open and check the file normally.
        Limit(0);
        PreferenceStore store(file);
        store.SetFloat("Gold", 1);
        store.Commit();
        return store.isSaving() ? 1 : 0;
    });
    EXPECT_EQ(atOpen, 0);
    EXPECT_TRUE(BrokenFiles(dir.path(), "prefs.sqlite").empty());
    ExpectProfile(file);

    int duringPlay = InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        ErrorLines errors;
        PreferenceStore store(file);
        store.SetFloat("Gold", 300);
        if (!store.Commit()) return 1;
        // The commit just before this has created the "-wal" file, whose size is needed here;
        // file_size throws when the file does not exist.
        Limit(fs::file_size(file) + fs::file_size(file + "-wal"));
        store.SetRetryInterval(0);
        for (int frame = 0; frame < 200; ++frame) {
            // Twenty keys are overwritten in turn, so the memory copy must keep the newest text of
            // each. Frame 199 is the last to write big19 (199 % 20), with the letter 'r' (199 % 26
            // = 17).
            store.SetString("big" + std::to_string(frame % 20), std::string(8000, 'a' + frame % 26));
            store.SetFloat("Gold", 300 + frame);
            if (store.Commit()) return 2;
        }
        if (store.isSaving() || errors.lines.size() != 1) return 3;  // one line for the whole spell
        Limit(RLIM_INFINITY);
        if (!store.Commit() || !store.isSaving()) return 4;
        return errors.lines.size() == 1 ? 0 : 5;
    });
    EXPECT_EQ(duringPlay, 0);
    PreferenceStore reopened(file);
    // The last refused frame set 300 + 199 = 499, so one successful commit must bring the newest
    // values and not those of the first failure.
    EXPECT_EQ(reopened.GetFloat("Gold"), 499);
    EXPECT_EQ(reopened.GetString("big19"), std::string(8000, 'a' + 199 % 26));
    EXPECT_EQ(reopened.GetString("keyUserId"), "player-1");
}

TEST(StoreFaults, TableOfTheWrongShapeIsMigratedKeepingItsRows) {
    struct Case {
        const char* name;
        const char* sql;
    };
    // Gold appears more than once and the last row, 285, must win. Where the kind column is
    // absent, the stored value tells the type: the untyped value column keeps 285.0 a real number
    // and 7 an integer.
    const Case cases[] = {
        {"no primary key", "CREATE TABLE prefs (key TEXT, kind INTEGER, value);"
                           "INSERT INTO prefs VALUES ('Gold', 1, 100.0), ('Gold', 1, 200.0), ('level', 0, 7), ('Gold', 1, 285.0);"},
        {"no kind column", "CREATE TABLE prefs (key TEXT, value);"
                           "INSERT INTO prefs VALUES ('Gold', 100.0), ('level', 7), ('Gold', 285.0);"},
        {"unrelated table", "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string file = dir.path() + "/prefs.sqlite";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const bool unrelated = std::string(c.name) == "unrelated table";
        {
            ErrorLines errors;
            PreferenceStore store(file);
            EXPECT_TRUE(store.isSaving());
            EXPECT_TRUE(errors.Contains("wrong shape"));
            EXPECT_EQ(store.GetFloat("Gold"), unrelated ? 0 : 285);
            EXPECT_EQ(store.GetInt("level"), unrelated ? 0 : 7);
            // Saving one key repeatedly must leave one row. In a table still without a unique key,
            // each write could add another, which the count below would reveal.
            for (int frame = 0; frame < 20; ++frame) {
                store.SetFloat("Gold", 300);
                store.Commit();
            }
        }
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key = 'Gold'", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 1);
        sqlite3_finalize(st);
        if (unrelated) {  // the old rows are kept, under another name
            ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'prefs_unreadable_%'", -1,
                                         &st, nullptr),
                      SQLITE_OK);
            ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
            EXPECT_EQ(sqlite3_column_int(st, 0), 1);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        // A second opening logs nothing, which shows that the new shape was stored and the
        // migration does not run again.
        ErrorLines again;
        PreferenceStore reopened(file);
        EXPECT_EQ(reopened.GetFloat("Gold"), 300);
        EXPECT_TRUE(again.lines.empty());
    }
}

// The player sees, outside the game's panels, that progress is not being saved, and
// sees it go once saving works again.
TEST(StoreFaults, TheWindowShowsANoticeWhileProgressIsNotSaved) {
    struct Window final : WindowBackend {
        // The engine owns the window, so the texts go to a vector that the test owns and can still
        // read.
        std::vector<std::string>* notices;
        explicit Window(std::vector<std::string>* n) : notices(n) {}
        bool PollEvents(InputState&, bool&, bool&) override { return true; }
        int width() const override { return 540; }
        int height() const override { return 960; }
        // Each call is recorded, so the exact comparisons below also prove that a notice is sent
        // once per change and not once per frame.
        void ShowNotice(const std::string& text) override { notices->push_back(text); }
    };
    TempDir dir;
    std::string file = dir.path() + "/prefs.sqlite";
    SaveProfile(file);
    signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> notices;
    {
        ErrorLines errors;
        EngineConfig config;
        config.userDir = dir.path();
        config.configDir = dir.path();
        // The size limit set below applies to every file this process writes, which would include
        // a log file.
        config.logToFile = false;
        Engine engine(config);
        engine.SetWindow(std::make_unique<Window>(&notices));
        engine.prefs().SetRetryInterval(0);
        engine.StepFrames(3);
        EXPECT_TRUE(notices.empty());
        // This test lowers the limit in the test process itself, not in a child, so the old value
        // must be kept and restored or later writes would fail as well.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        Limit(fs::file_size(file) + fs::file_size(file + "-wal"));
        for (int frame = 0; frame < 30; ++frame) {
            engine.prefs().SetString("big" + std::to_string(frame), std::string(9000, 'b'));
            engine.StepFrames(1);
        }
        ASSERT_EQ(notices, (std::vector<std::string>{"progress is not being saved"}));
        setrlimit(RLIMIT_FSIZE, &saved);
        engine.StepFrames(2);
        // The empty text is what takes the notice away.
        EXPECT_EQ(notices, (std::vector<std::string>{"progress is not being saved", ""}));
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetString("big29"), std::string(9000, 'b'));
}

// The analytics and remote-config files follow the same rule as the preference store.
TEST(StoreFaults, ServiceDatabasesMoveAsideOnlyWhatHoldsNoDatabase) {
    TempDir dir;
    std::string file = dir.path() + "/analytics.sqlite";
    const char* schema = "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, name TEXT)";
    {
        SqliteDatabase db;
        ASSERT_TRUE(db.Open(file, schema));
        ASSERT_TRUE(db.Run("INSERT INTO events(name) VALUES('kept')"));
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM events WHERE 0;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        ErrorLines errors;
        SqliteDatabase db;
        EXPECT_FALSE(db.Open(file, schema));
        EXPECT_TRUE(errors.Contains("left as it is"));
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    {
        SqliteDatabase db;
        ASSERT_TRUE(db.Open(file, schema));
        // The one row from the first connection is still there, so the refused opening neither
        // replaced nor emptied the file.
        EXPECT_EQ(db.Query("SELECT name FROM events").size(), 1u);
    }
    for (int round = 1; round <= 2; ++round) {
        WriteFile(file, std::string(2000, 'z'));
        ErrorLines errors;
        SqliteDatabase db;
        EXPECT_TRUE(db.Open(file, schema));
        EXPECT_TRUE(errors.Contains("moved aside"));
        // BrokenFiles counts journals too, so this equality means that each round added exactly
        // one file and kept the earlier one.
        EXPECT_EQ(BrokenFiles(dir.path(), "analytics.sqlite").size(), static_cast<size_t>(round));
    }
}

}  // namespace
