/*
 * Renders each race through TrackPreview into one scratch PNG, reads it back, shrinks its left
 * half and copies that into a cell of a shared RGBA buffer, which is written out at the end. The
 * first picture fixes the cell size and allocates the sheet, so the cells assume previews of one
 * size. Any preview that fails ends the whole sheet.
 */
#include "PreviewSheet.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "dev/TrackPreview.h"
#include "platform/core/Debug.h"
#include "platform/render/PngFile.h"
#include "platform/render/Texture2D.h"

bool PreviewSheet::Write(Engine& engine, const std::vector<int>& races, int columns, const std::string& pngPath) {
    const std::string scratch = pngPath + ".one.png";
    int cellW = 0, cellH = 0, sheetW = 0;
    // Rounds up, so 24 races in 6 columns take 4 rows and 25 take 5. `columns` must be at least 1.
    const int rows = (static_cast<int>(races.size()) + columns - 1) / columns;
    std::vector<uint8_t> sheet;
    for (size_t k = 0; k < races.size(); ++k) {
        if (!TrackPreview::Render(engine, std::to_string(races[k]), scratch)) return false;
        std::ifstream f(scratch, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        Texture2D picture;
        std::string error;
        if (!Texture2D::Decode(bytes, picture, error)) {
            Debug::LogError("Preview sheet: cannot read the preview of race " + std::to_string(races[k]) + ": " + error);
            return false;
        }
        // The preview's left half is the view from above; a 2 x 2 average halves it.
        const int topW = picture.width() / 2, h = picture.height();
        if (sheet.empty()) {
            cellW = topW / 2;
            cellH = h / 2;
            sheetW = cellW * columns;
            // Filled with opaque white, which is what stays visible in unused cells of the last
            // row.
            sheet.assign(static_cast<size_t>(sheetW) * cellH * rows * 4, 255);
        }
        const int ox = static_cast<int>(k % columns) * cellW, oy = static_cast<int>(k / columns) * cellH;
        const auto& px = picture.pixels();
        for (int y = 0; y < cellH && 2 * y + 1 < h; ++y)
            for (int x = 0; x < cellW && 2 * x + 1 < topW; ++x)
                for (int c = 0; c < 4; ++c) {
                    // The row stride is the full picture width, although only the left half is
                    // sampled.
                    auto at = [&](int sx, int sy) { return px[(static_cast<size_t>(sy) * picture.width() + sx) * 4 + c]; };
                    const int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                    // A thin dark frame keeps neighbouring tracks apart.
                    const bool frame = x == 0 || y == 0 || x == cellW - 1 || y == cellH - 1;
                    // The frame darkens the three colour channels; alpha keeps its average.
                    sheet[(static_cast<size_t>(oy + y) * sheetW + ox + x) * 4 + c] =
                        frame && c < 3 ? 40 : static_cast<uint8_t>(sum / 4);
                }
    }
    std::remove(scratch.c_str());
    // An empty list of races never allocates the sheet and so ends here as a failure.
    if (sheet.empty() || !PngFile::Write(pngPath, sheetW, cellH * rows, sheet)) {
        Debug::LogError("Preview sheet: cannot write \"" + pngPath + "\"");
        return false;
    }
    return true;
}
