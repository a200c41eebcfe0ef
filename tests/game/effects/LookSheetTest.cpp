#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dev/LookSheet.h"
#include "platform/backends/render/SdlBackends.h"
#include "platform/render/Texture2D.h"
#include "tests/game/race/RaceTest.h"

namespace {

bool ReadSheet(const std::string& path, Texture2D& out, std::vector<uint8_t>& bytes) {
    std::ifstream f(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    std::string error;
    return !bytes.empty() && Texture2D::Decode(bytes, out, error);
}

// A final played by the weaker bot: a row with its countdown, cameras, a wreck and the
// finish. Played twice in fresh engines, the sheet comes out the same to the byte.
TEST_F(RaceTest, LookSheetShowsTheRaceMomentsAndIsTheSameEveryRun) {
    std::string error;
    if (!AttachHiddenWindow(engine(), 64, 64, error)) GTEST_SKIP() << "no GL window: " << error;
    const std::string first = userDir_->path() + "/first.png", second = userDir_->path() + "/second.png";
    ASSERT_TRUE(LookSheet::Render(engine(), first, {5}));
    RestartEngine();
    ASSERT_TRUE(LookSheet::Render(engine(), second, {5}));

    Texture2D sheet;
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(ReadSheet(first, sheet, a));
    ASSERT_TRUE(ReadSheet(second, sheet, b) && a == b) << "the same moments give the same pictures";
    const auto& columns = LookSheet::Columns();
    ASSERT_EQ(sheet.width(), static_cast<int>(columns.size()) * (LookSheet::kCellWidth + 2) + 2);
    ASSERT_EQ(sheet.height(), LookSheet::kCellHeight + 4);

    // A cell is shot when it holds more than the blank grey.
    auto shot = [&](const std::string& column) {
        const int c = static_cast<int>(std::find(columns.begin(), columns.end(), column) - columns.begin());
        const int x0 = 2 + c * (LookSheet::kCellWidth + 2), y0 = 2;
        int coloured = 0;
        for (int y = y0; y < y0 + LookSheet::kCellHeight; y += 4)
            for (int x = x0; x < x0 + LookSheet::kCellWidth; x += 4) {
                const Color p = sheet.GetPixel(x, y);
                coloured += std::abs(p.r - 38 / 255.0f) + std::abs(p.g - 40 / 255.0f) + std::abs(p.b - 46 / 255.0f) > 0.05f;
            }
        return coloured > 100;
    };
    for (const char* column : {"start", "CM3", "wreck", "finish"}) EXPECT_TRUE(shot(column)) << column;
    ClearLogs();
}

}  // namespace
