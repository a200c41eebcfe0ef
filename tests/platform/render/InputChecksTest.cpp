// Meshes and pictures are checked before anything uses them: one clear reason, no crash,
// nothing half-decoded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/render/MeshFile.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/PngFile.h"
#include "platform/render/Texture2D.h"
#include "tests/support/TempDir.h"

namespace {

// Spoils one value of a sound cylinder per case, so the reason given can only come from that
// value. Encode writes it out as it is and Decode has to refuse it, leaving the output mesh empty.
TEST(InputChecks, MeshesWithNonFiniteOrFarCoordinatesAreRefused) {
    struct Case {
        const char* name;
        float value;
        int attribute;  // 0 vertex, 1 normal, 2 uv
        const char* message;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // 1e38 still fits in a float, so a finiteness test alone would let the far vertex through; it
    // needs a range check with its own message.
    const Case cases[] = {
        {"NaN vertex", nan, 0, "vertex is not finite"},
        {"infinite vertex", -inf, 0, "vertex is not finite"},
        {"far vertex", 1e38f, 0, "lies beyond"},
        {"NaN normal", nan, 1, "normal is not finite"},
        {"NaN uv", nan, 2, "texture coordinate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = MeshPrimitives::Cylinder(0.5f, 1, 8);
        if (c.attribute == 0) m.vertices[3].y = c.value;
        if (c.attribute == 1) m.normals[2].x = c.value;
        if (c.attribute == 2) m.uv[1].x = c.value;
        Mesh out;
        std::string error;
        EXPECT_FALSE(MeshFile::Decode(MeshFile::Encode(m), out, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(out.vertices.empty());
    }
}

// Gives the bytes of a 4 x 4 picture with every channel at 200, by writing a file and reading it
// back. The write is checked with EXPECT because ASSERT cannot be used in a function that returns
// a value.
std::vector<uint8_t> SmallPng() {
    TempDir dir;
    std::string path = dir.path() + "/p.png";
    std::vector<uint8_t> rgba(4 * 4 * 4, 200);
    EXPECT_TRUE(PngFile::Write(path, 4, 4, rgba));
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Walks the chunks from just after the 8-byte signature and returns the offset of the chunk's
// length field, not of its type or data. Zero means not found, which no real chunk can give.
size_t FindChunk(const std::vector<uint8_t>& png, const char* type) {
    for (size_t at = 8; at + 8 <= png.size();) {
        uint32_t length = png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
        // A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum. The 13-byte header
        // chunk at 8 therefore leads to the next one at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    return 0;
}

// Each case damages a sound picture in one way. Decoding at once and decoding on first use must
// both refuse it, with the same words.
TEST(InputChecks, PicturesAreCheckedBeforeTheDecoderSeesThem) {
    const std::vector<uint8_t> good = SmallPng();
    Texture2D decoded;
    std::string error;
    ASSERT_TRUE(Texture2D::Decode(good, decoded, error)) << error;
    EXPECT_EQ(decoded.width(), 4);

    std::vector<uint8_t> emptyData = good;  // an empty IDAT ahead of the real one
    const uint8_t empty[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    emptyData.insert(emptyData.begin() + static_cast<long>(FindChunk(good, "IDAT")), empty, empty + 12);
    std::vector<uint8_t> huge = good;
    // The width starts at 8 + 4 + 4 = 16, high byte first. The header's checksum no longer matches
    // either, yet the size is what must be reported.
    huge[16] = 0x7F;  // width 2^30 and more
    std::vector<uint8_t> overlong = good;
    // FindChunk points at the length, so this sets its high byte and the chunk claims about two
    // billion bytes.
    overlong[FindChunk(good, "IDAT")] = 0x7F;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Taking 12 bytes off the end removes exactly the closing IEND chunk, which carries no data,
    // so the chunks that remain are whole.
    const Case cases[] = {
        {"empty image data", emptyData, "empty image-data chunk"},
        {"huge", huge, "size out of range"},
        {"chunk past the end", overlong, "runs past the end"},
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 12), "ends before"},
        {"not a PNG", std::vector<uint8_t>(100, 'x'), "not a PNG"},
        {"empty", {}, "not a PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D t;
        std::string why;
        EXPECT_FALSE(Texture2D::Decode(c.bytes, t, why));
        EXPECT_NE(why.find(c.message), std::string::npos) << why;
        Texture2D later;
        std::string laterWhy;
        // The refusal must come from this call itself, not later when a texel is first read.
        EXPECT_FALSE(Texture2D::DecodeOnFirstUse(c.bytes, later, laterWhy));
        EXPECT_EQ(laterWhy, why);
    }
}

TEST(InputChecks, APictureDecodedOnFirstUseHasItsSizeAtOnceAndTheSameTexels) {
    const std::vector<uint8_t> good = SmallPng();
    Texture2D now, later;
    std::string error;
    ASSERT_TRUE(Texture2D::Decode(good, now, error)) << error;
    ASSERT_TRUE(Texture2D::DecodeOnFirstUse(good, later, error)) << error;
    EXPECT_EQ(later.width(), 4);
    EXPECT_EQ(later.height(), 4);
    EXPECT_EQ(later.GetPixel(1, 2), now.GetPixel(1, 2));
    EXPECT_EQ(later.pixels(), now.pixels());

    // Sound chunks around image data the decoder cannot inflate: the size stays, the
    // texels read as clear, nothing crashes.
    std::vector<uint8_t> bad = good;
    // Skips the length and type to reach the first data byte. The two bytes set to FF replace the
    // zlib header, which then names a method other than deflate, so inflating fails.
    const size_t data = FindChunk(good, "IDAT") + 8;
    std::fill(bad.begin() + static_cast<long>(data), bad.begin() + static_cast<long>(data) + 2, uint8_t{0xFF});
    Texture2D broken;
    // Still succeeds, because the chunk layout is sound; the failure only shows when texels are
    // read, as 64 bytes of clear.
    ASSERT_TRUE(Texture2D::DecodeOnFirstUse(bad, broken, error)) << error;
    EXPECT_EQ(broken.pixels().size(), 4u * 4u * 4u);
    EXPECT_EQ(broken.GetPixel(0, 0), Color::clear());
}

TEST(InputChecks, APictureFilledOnFirstReadMatchesOneFilledAtOnceAndYieldsToWhatComesAfter) {
    const uint8_t texel[4] = {10, 20, 30, 40};
    Texture2D filled;
    filled.ResizeFilled(3, 2, texel);
    EXPECT_EQ(filled.width(), 3);
    EXPECT_EQ(filled.height(), 2);
    EXPECT_EQ(filled.GetPixel(2, 1), Color::FromBytes(10, 20, 30, 40));
    std::vector<uint8_t> expected;
    for (int i = 0; i < 6; ++i) expected.insert(expected.end(), texel, texel + 4);
    EXPECT_EQ(filled.pixels(), expected);

    // A later resize, decode or written texel is never covered by a fill still pending.
    const std::vector<uint8_t> good = SmallPng();
    Texture2D reference;
    std::string error;
    ASSERT_TRUE(Texture2D::Decode(good, reference, error)) << error;
    Texture2D resized, decoded, later, painted;
    // None of these is read after the fill, so the fill is still pending when the next operation
    // reaches each texture.
    for (Texture2D* t : {&resized, &decoded, &later, &painted}) t->ResizeFilled(4, 4, texel);
    resized.Resize(2, 2);
    // Four texels of four bytes, all zero: nothing of the fill's 10, 20, 30, 40 may show.
    EXPECT_EQ(resized.pixels(), std::vector<uint8_t>(16, 0));
    ASSERT_TRUE(Texture2D::Decode(good, decoded, error)) << error;
    // The picture has the same 4 x 4 size as the fill, so only comparing texels can show whether
    // the fill came back over it.
    EXPECT_EQ(decoded.pixels(), reference.pixels());
    ASSERT_TRUE(Texture2D::DecodeOnFirstUse(good, later, error)) << error;
    EXPECT_EQ(later.pixels(), reference.pixels());
    // The fill has to land before this write: afterwards the written texel keeps its value and its
    // neighbours hold the fill.
    painted.SetPixel(1, 1, Color::FromBytes(1, 2, 3, 4));
    EXPECT_EQ(painted.GetPixel(1, 1), Color::FromBytes(1, 2, 3, 4));
    EXPECT_EQ(painted.GetPixel(0, 0), Color::FromBytes(10, 20, 30, 40));
}

}  // namespace
