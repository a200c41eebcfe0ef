/*
 * Generated pictures are written with PngFile::Write, and the file's bytes are decoded with
 * Texture2D::Decode, which must give back the same size and texels. The texels depend only on a
 * picture's size, so one array serves as both input and expected result. A second test expects
 * Write to return false for too few texels, a zero width and a path that cannot be created.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/PngFile.h"
#include "platform/render/Texture2D.h"
#include "tests/support/TempDir.h"

namespace {

struct Picture {
    const char* name;
    int width, height;
    // Flat areas with a noisy band: both the long runs and the literals of the deflate
    // stream get exercised.
    std::vector<uint8_t> Texels() const {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        // The seed is fixed and set anew on each call, so a failure repeats with the same texels.
        uint32_t noise = 12345;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                noise = noise * 1664525u + 1013904223u;
                // Rows 0 to 4 of each 16 are noisy: row 17 gives 1 and is in the band, row 21
                // gives 5 and is flat.
                const bool band = y % 16 < 5;
                p[0] = band ? static_cast<uint8_t>(noise >> 24) : 40;
                p[1] = static_cast<uint8_t>(x * 7);
                p[2] = static_cast<uint8_t>(y * 3);
                p[3] = band ? static_cast<uint8_t>(noise >> 16) : 255;
            }
        return rgba;
    }
};

TEST(PngFileTest, WrittenPicturesReadBackTexelForTexel) {
    const Picture pictures[] = {
        {"one texel", 1, 1},
        {"odd width, one row", 7, 1},
        {"one column", 1, 33},
        {"screenshot size", 540, 960},
    };
    TempDir dir;
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const std::string path = dir.path() + "/shots/" + picture.name + ".png";  // the folder is made
        const std::vector<uint8_t> texels = picture.Texels();
        ASSERT_TRUE(PngFile::Write(path, picture.width, picture.height, texels));
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Texture2D read;
        std::string error;
        ASSERT_TRUE(Texture2D::Decode(bytes, read, error)) << error;
        EXPECT_EQ(read.width(), picture.width);
        EXPECT_EQ(read.height(), picture.height);
        EXPECT_TRUE(read.pixels() == texels);
    }
}

TEST(PngFileTest, RefusesTooFewTexelsAndUnwritablePaths) {
    TempDir dir;
    // One byte short of the 64 that 4 x 4 RGBA texels need.
    EXPECT_FALSE(PngFile::Write(dir.path() + "/short.png", 4, 4, std::vector<uint8_t>(4 * 4 * 4 - 1)));
    EXPECT_FALSE(PngFile::Write(dir.path() + "/empty.png", 0, 4, {}));
    {
        std::ofstream(dir.path() + "/file") << "x";
    }
    // A plain file stands where the folder would have to be, and four bytes are enough for one
    // texel, so only the path can cause the refusal.
    EXPECT_FALSE(PngFile::Write(dir.path() + "/file/under.png", 1, 1, {1, 2, 3, 4}));
}

}  // namespace
