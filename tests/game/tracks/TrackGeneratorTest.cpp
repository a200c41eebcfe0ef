// The generator is deterministic: run again, it writes the very bytes the build installed.
#include <cstdlib>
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
