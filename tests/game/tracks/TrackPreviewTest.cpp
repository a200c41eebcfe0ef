// The track picture behind "--track-preview": the view from above and the view from the
// start, side by side, drawn with real GL (Xvfb in the test run; skipped without GL).
#include <fstream>
#include <iterator>
#include <set>

#include "dev/TrackPreview.h"
#include "platform/backends/render/SdlBackends.h"
#include "platform/render/Texture2D.h"
#include "tests/game/tracks/TrackTestSupport.h"

TEST(TrackPreviewPath, NamesRaceAndBonusTracks) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "LevelDesign/Track0"},     {"239", "LevelDesign/Track239"}, {"bonus3", "JiangLiLevel/JiangLi3"},
        {"b12", "JiangLiLevel/JiangLi12"}, {"", ""},                      {"x7", ""},
        {"-1", ""},                      {"bonus", ""}};
    for (auto [in, out] : cases) EXPECT_EQ(TrackPreview::TemplatePath(in), out) << in;
}

class TrackPreviewTest : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        std::string error;
        if (!AttachHiddenWindow(engine(), 180, 320, error)) GTEST_SKIP() << "no GL window: " << error;
    }

    // Distinct colours in a region of the picture, coarsely binned.
    static size_t Colours(const Texture2D& t, int x0, int x1, int y0, int y1) {
        std::set<int> seen;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4];
                seen.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            }
        return seen.size();
    }
};

TEST_F(TrackPreviewTest, ShowsTheTrackFromAboveAndFromTheStart) {
    const std::vector<std::string> indices = {"17", "bonus2"};
    for (const std::string& index : indices) {
        const std::string png = userDir_->path() + "/preview-" + index + ".png";
        ASSERT_TRUE(TrackPreview::Render(engine(), index, png)) << index;
        std::ifstream f(png, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        Texture2D picture;
        std::string error;
        ASSERT_TRUE(Texture2D::Decode(bytes, picture, error)) << error;
        ASSERT_EQ(picture.width(), 360) << index;
        ASSERT_EQ(picture.height(), 320) << index;
        // Road, scenery and sky in both halves, not a blank frame.
        EXPECT_GT(Colours(picture, 0, 180, 0, 320), 4u) << index << ": the view from above is blank";
        EXPECT_GT(Colours(picture, 180, 360, 0, 320), 8u) << index << ": the view from the start is blank";
    }
    EXPECT_FALSE(TrackPreview::Render(engine(), "nine", userDir_->path() + "/none.png"));
    EXPECT_TRUE(ErrorContains("--track-preview"));
}

