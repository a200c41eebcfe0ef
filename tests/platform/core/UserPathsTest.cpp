#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/UserPaths.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The assets folder is chosen in one order: the variable, the installed share folder beside
// the program's bin/, the build's folder.
TEST(UserPathsTest, AssetsComeFromTheVariableThenTheInstalledPrefixThenTheBuild) {
    TempDir prefix;
    const std::string bin = prefix.path() + "/bin";
    const std::string share = prefix.path() + "/share/lineracer";
    fs::create_directories(bin);
    TempDir bare;  // a program folder with no installed assets beside it
    fs::create_directories(bare.path() + "/bin");

    struct Case {
        const char* what;
        std::string env, executableDir, expected;
        bool installed;
    };
    const Case cases[] = {
        {"variable wins over an installed tree", "/custom/assets", bin, "/custom/assets", true},
        {"installed tree beside bin/", "", bin, share, true},
        {"installed tree, program path with a trailing slash", "", bin + "/", share, true},
        {"share/ missing: the build's folder", "", bare.path() + "/bin", "/build/assets", false},
        {"program folder unknown: the build's folder", "", "", "/build/assets", true},
    };
    for (const Case& c : cases) {
        if (c.installed) fs::create_directories(share);
        else fs::remove_all(prefix.path() + "/share");
        EXPECT_EQ(UserPaths::ChooseAssetsDir(c.env, c.executableDir, "/build/assets"), c.expected) << c.what;
    }
}

TEST(UserPathsTest, ExecutableDirIsTheFolderOfThisProgram) {
    const std::string dir = UserPaths::ExecutableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(fs::path(dir).filename(), "tests");  // the test executables live in build/.../tests
}

}  // namespace
