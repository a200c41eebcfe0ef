// The car generator as the build runs it: the same table gives the same files, byte for
// byte, and a broken table stops it with a line that names the problem.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// exitCode stays -1 when the pipe could not be opened or the shell did not exit normally, so such
// a run matches neither the 0 nor the 1 that the tests expect.
struct CargenRun {
    int exitCode = -1;
    std::string output;
};

// The build's own command line for the generator; the "dummy" video driver has no OpenGL.
CargenRun RunCargen(const std::string& table, const std::string& dir, const std::string& videoDriver = "offscreen") {
    // Single quotes keep paths with spaces whole. popen captures standard output alone, so 2>&1 is
    // what brings error lines into the output that the tests search.
    const std::string command = "SDL_VIDEODRIVER=" + videoDriver + " LIBGL_ALWAYS_SOFTWARE=1 '" LINERACER_BINARY_DIR
                                "/tools/cargen/cargen' '" + table + "' '" + dir + "/assets' '" + dir + "/work' 2>&1";
    CargenRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    // pclose waits for the child and returns a wait status, which has to be unpacked to get the
    // exit code.
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pixels at least half covered.
int Coverage(const fs::path& png, int& width, int& height) {
    std::string bytes = ReadAll(png);
    Texture2D t;
    std::string error;
    // A picture that fails to decode returns -1 and leaves width and height as the caller set
    // them.
    if (!Texture2D::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), t, error)) return -1;
    width = t.width();
    height = t.height();
    int covered = 0;
    // Starting at 3 and stepping by 4 reads just the alpha byte of each RGBA pixel.
    for (size_t i = 3; i < t.pixels().size(); i += 4) covered += t.pixels()[i] >= 128;
    return covered;
}

}  // namespace

// The walk covers what this run wrote and looks up each file's shipped twin. The final count keeps
// a run that wrote little or nothing from passing: at least 75 files are needed.
TEST(CarGeneratorTest, MakesExactlyTheShippedCarContentAgain) {
    TempDir dir;
    CargenRun run = RunCargen(LINERACER_SOURCE_DIR "/content/Data/CarData.json", dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path() + "/assets")) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), dir.path() + "/assets");
        const fs::path shipped = fs::path(LINERACER_TEST_ASSETS) / relative;
        ASSERT_TRUE(fs::exists(shipped)) << relative;
        // Comparing inside EXPECT_TRUE keeps raw file bytes out of the failure message.
        EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(shipped)) << relative << " differs from the build's copy";
        ++files;
    }
    // 24 templates and 48 pictures at least, with their meshes and paints.
    EXPECT_GT(files, 24 * 3 + 2);
}

// The JSON must still match byte for byte, while pictures are compared by size and covered area,
// since two rasterisers may differ along edges.
TEST(CarGeneratorTest, WithoutOpenGlTheSoftwareRasteriserDrawsTheSamePictures) {
    TempDir dir;
    CargenRun run = RunCargen(LINERACER_SOURCE_DIR "/content/Data/CarData.json", dir.path(), "dummy");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("drawing the pictures in software"), std::string::npos) << run.output;
    const fs::path ours = dir.path() + "/assets", shipped = LINERACER_TEST_ASSETS;
    EXPECT_EQ(ReadAll(ours / "Car/Car7.json"), ReadAll(shipped / "Car/Car7.json"));
    for (const char* picture : {"Car2D/car_0.png", "Car2D/car_12.png", "Car2DYinYing/car_22.png", "Prop/prop_1.png"}) {
        SCOPED_TRACE(picture);
        int w = 0, h = 0, sw = 0, sh = 0;
        // The tolerance is 2% in integer division: 10000 covered pixels allow a difference of 200.
        // A failed decode on our side gives -1, which falls outside it.
        int soft = Coverage(ours / picture, w, h), gl = Coverage(shipped / picture, sw, sh);
        ASSERT_GT(gl, 0);
        EXPECT_EQ(w, sw);
        EXPECT_EQ(h, sh);
        // The same silhouette, give or take edge pixels.
        EXPECT_NEAR(soft, gl, gl / 50);
    }
}

TEST(CarGeneratorTest, ABrokenTableStopsTheBuildWithAClearLine) {
    struct Case {
        const char* table;
        const char* says;
    };
    const Case cases[] = {
        {R"({"carDataList": [{"id": 0, "unlockColor": "[E53935,GG0000]"}]})", "colour \"GG0000\" is not six hexadecimal digits"},
        {R"({"carDataList": [{"id": 0, "unlockColor": "[E53935]"}, {"id": 0, "unlockColor": "[1E88E5]"}]})", "id 0 is used twice"},
        {R"({"carDataList": [{"id": 0}]})", "needs an integer \"id\" >= 0 and an \"unlockColor\" string"},
        {R"({"carDataList": [)", "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        TempDir dir;
        const std::string table = dir.path() + "/CarData.json";
        // The temporary stream closes at the end of this statement, so the table is fully on disk
        // before the generator reads it.
        std::ofstream(table) << c.table;
        CargenRun run = RunCargen(table, dir.path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(dir.path() + "/assets/Car2D")) << "no pictures from a broken table";
    }
}
