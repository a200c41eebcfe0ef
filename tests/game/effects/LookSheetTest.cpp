#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/SingletonResets.h"
#include "data/DataTableChecker.h"
#include "dev/LookSheet.h"
#include "platform/backends/render/SdlBackends.h"
#include "platform/render/Texture2D.h"
#include "tests/game/race/RaceTest.h"
#include "tests/support/TempDir.h"

namespace {

bool ReadSheet(const std::string& path, Texture2D& out, std::vector<uint8_t>& bytes) {
    std::ifstream f(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    std::string error;
    return !bytes.empty() && Texture2D::Decode(bytes, out, error);
}

// A qualifier (race 12, driven cleanly): a row with its countdown, its cameras and the
// finish (a final's row drives into a wreck and may lose the race). Played twice in
// fresh engines, the sheet comes out the same.
TEST_F(RaceTest, LookSheetShowsTheRaceMomentsAndIsTheSameEveryRun) {
    const TempDir out;
    const std::string first = out.path() + "/first.png", second = out.path() + "/second.png";
    // Each run as "lineracer --look-sheet" makes it: a fresh engine, profile and services.
    auto render = [&](const std::string& png) {
        SingletonResets::ResetAll();
        StopEngine();
        userDir_ = std::make_unique<TempDir>();
        engine_ = std::make_unique<Engine>(MakeConfig());
        std::string error;
        if (!AttachHiddenWindow(engine(), 2 * LookSheet::kCellWidth, 2 * LookSheet::kCellHeight, error)) return false;
        return DataTableChecker::CheckAndCreateDataManager() && LookSheet::Render(engine(), png, {12});
    };
    std::string error;
    if (!AttachHiddenWindow(engine(), 8, 8, error)) GTEST_SKIP() << "no GL window: " << error;
    ASSERT_TRUE(render(first));
    ASSERT_TRUE(render(second));

    Texture2D sheet, again;
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(ReadSheet(first, sheet, a) && ReadSheet(second, again, b));
    ASSERT_EQ(sheet.width(), again.width());
    ASSERT_EQ(sheet.height(), again.height());
    // The same moments give the same pictures, down to every particle: a second engine in
    // the same process (whose objects count on from the first's) included.
    int differ = 0;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            const Color p = sheet.GetPixel(x, y), q = again.GetPixel(x, y);
            differ += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    EXPECT_EQ(differ, 0) << "pixels that differ between the two runs";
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
    for (const char* column : {"start", "CM3", "finish"}) EXPECT_TRUE(shot(column)) << column;
    ClearLogs();
}

}  // namespace
