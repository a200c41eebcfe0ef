// The generator is deterministic: run again, it writes the very bytes the build installed.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/game/tracks/TrackTestSupport.h"

namespace {
std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
}  // namespace

class TrackGeneratorTest : public TrackTest {};

TEST_F(TrackGeneratorTest, RunningItAgainWritesTheSameFiles) {
    const std::string out = userDir_->path() + "/regenerated";
    const std::string cmd = std::string(LINERACER_BINARY_DIR) + "/tools/trackgen/trackgen \"" + out +
                            "\" --races 6 --bonus 1 --threads 3 > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string assets = LINERACER_TEST_ASSETS;
    for (const std::string& file :
         {std::string("LevelDesign/Track0.json"), std::string("LevelDesign/Track5.json"),
          std::string("LevelDesign/Meshes/Track3/Road2.mesh"), std::string("LevelDesign/Obstacles/Hammer.json"),
          std::string("LevelDesign/Obstacles/Hammer.controller.json"), std::string("JiangLiLevel/JiangLi0.json")}) {
        const std::string fresh = Read(out + "/" + file);
        EXPECT_FALSE(fresh.empty()) << file;
        EXPECT_TRUE(fresh == Read(assets + "/" + file)) << file << " differs from the build's";
    }
}

// Run over an earlier run's folder, the generator leaves a file that already holds its bytes
// as it is, but a build must still see it renewed; a file whose bytes differ, even at the
// same length, is written again.
TEST_F(TrackGeneratorTest, RunningItOverAnEarlierRunRenewsEveryFileAndMendsChangedOnes) {
    namespace fs = std::filesystem;
    const std::string out = userDir_->path() + "/again";
    const std::string cmd = std::string(LINERACER_BINARY_DIR) + "/tools/trackgen/trackgen \"" + out +
                            "\" --races 1 --bonus 0 --threads 1 > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string track = out + "/LevelDesign/Track0.json";
    const std::string mesh = out + "/LevelDesign/Meshes/Track0/Road0.mesh";
    const std::string kept = out + "/LevelDesign/Obstacles/Hammer.json";
    const std::string expectedTrack = Read(track), expectedMesh = Read(mesh), expectedKept = Read(kept);
    ASSERT_FALSE(expectedTrack.empty());
    ASSERT_FALSE(expectedMesh.empty());
    {
        std::fstream f(track, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(10);
        f.put(expectedTrack[10] == 'x' ? 'y' : 'x');  // same length, other bytes
    }
    std::ofstream(mesh, std::ios::binary | std::ios::app) << "tail";  // other length
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    for (const std::string& file : {track, mesh, kept}) fs::last_write_time(file, old);

    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_TRUE(Read(track) == expectedTrack);
    EXPECT_TRUE(Read(mesh) == expectedMesh);
    EXPECT_TRUE(Read(kept) == expectedKept);
    for (const std::string& file : {track, mesh, kept}) EXPECT_GT(fs::last_write_time(file), old) << file;
}
