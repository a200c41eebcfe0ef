/*
 * Lays out a contact sheet in memory and saves it as one PNG. Write turns the rows of the car
 * table into a list of entries, adds two fixed power-ups, and sizes a Canvas from the length of
 * that list. Each cell is then painted back to front: checkerboard, label strip, text, picture
 * and, for cars, the small silhouette. All drawing ends in Canvas::Blend, which drops pixels
 * outside the sheet, so the helpers do no clipping of their own. Pictures that fail to load are
 * counted and crossed out, and do not make Write fail.
 */
#include "dev/CarGallery.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Resources.h"
#include "platform/render/PngFile.h"
#include "platform/render/Texture2D.h"

namespace {

constexpr int kCellW = 384, kCellH = 256, kLabelH = 72, kGap = 12, kColumns = 6;
constexpr int kThumbW = 96, kThumbH = 64;  // the locked silhouette, a quarter size
// Each font pixel becomes a 3 x 3 square, so a glyph covers 15 x 21 pixels.
constexpr int kGlyphScale = 3;

// A 5x7 pixel font: enough for ids and upper-case names without a font file.
struct Glyph {
    char c;
    // Row r, column k is the character at r * 5 + k. Text reads up to index 34 without checking
    // the length, so a new glyph needs exactly 35 characters, blanks included.
    const char* rows;  // 7 rows of 5, '#' set
};
const Glyph kGlyphs[] = {
    {'0', " ### #   ##  ### # ###  ##   # ### "}, {'1', "  #   ##    #    #    #    #   ### "},
    {'2', " ### #   #    #   #   #   #   #####"}, {'3', "#####   #   #     #     ##   # ### "},
    {'4', "   #   ##  # # #  # #####   #    # "}, {'5', "######    ####     #    ##   # ### "},
    {'6', "  ##  #   #    #### #   ##   # ### "}, {'7', "#####    #   #   #   #    #    #   "},
    {'8', " ### #   ##   # ### #   ##   # ### "}, {'9', " ### #   ##   # ####    #   #  ##  "},
    {'A', " ### #   ##   #######   ##   ##   #"}, {'B', "#### #   ##   ##### #   ##   ##### "},
    {'C', " ### #   ##    #    #    #   # ### "}, {'D', "#### #   ##   ##   ##   ##   ##### "},
    {'E', "######    #    #### #    #    #####"}, {'F', "######    #    #### #    #    #    "},
    {'G', " ### #   ##    # ####   ##   # ####"}, {'H', "#   ##   ##   #######   ##   ##   #"},
    {'I', " ###   #    #    #    #    #   ### "}, {'J', "  ###   #    #    #    # #  #  ##  "},
    {'K', "#   ##  # # #  ##   # #  #  # #   #"}, {'L', "#    #    #    #    #    #    #####"},
    {'M', "#   ### ### # ## # ##   ##   ##   #"}, {'N', "#   ##   ###  ## # ##  ###   ##   #"},
    {'O', " ### #   ##   ##   ##   ##   # ### "}, {'P', "#### #   ##   ##### #    #    #    "},
    {'Q', " ### #   ##   ##   ## # ##  #  ## #"}, {'R', "#### #   ##   ##### # #  #  # #   #"},
    {'S', " #####    #     ###     #    ##### "}, {'T', "#####  #    #    #    #    #    #  "},
    {'U', "#   ##   ##   ##   ##   ##   # ### "}, {'V', "#   ##   ##   ##   ##   # # #   #  "},
    {'W', "#   ##   ##   ## # ## # ## # # # # "}, {'X', "#   ##   # # #   #   # # #   ##   #"},
    {'Y', "#   ##   # # #   #    #    #    #  "}, {'Z', "#####    #   #   #   #   #    #####"},
    {'_', "                              #####"}, {'-', "               #####               "},
};

// An opaque RGBA picture, four bytes a pixel, row after row from the top. Alpha is set to 255 once
// here, and Blend leaves it alone, so the sheet stays opaque whatever is drawn on it.
struct Canvas {
    int w, h;
    std::vector<uint8_t> px;
    Canvas(int width, int height, std::array<uint8_t, 3> fill) : w(width), h(height), px(static_cast<size_t>(width * height) * 4) {
        for (size_t i = 0; i < px.size(); i += 4) px[i] = fill[0], px[i + 1] = fill[1], px[i + 2] = fill[2], px[i + 3] = 255;
    }
    // Alpha-blends one pixel over what is there.
    void Blend(int x, int y, const uint8_t* rgba) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint8_t* d = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        int a = rgba[3];
        // Adding 127 before the division rounds to the nearest value. Source 200 over 100 at alpha
        // 128 gives (25600 + 12700 + 127) / 255 = 150. Alpha 255 yields the source exactly and
        // alpha 0 leaves the pixel as it was.
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((rgba[c] * a + d[c] * (255 - a) + 127) / 255);
    }
    void Fill(int x0, int y0, int width, int height, std::array<uint8_t, 3> c) {
        const uint8_t p[4] = {c[0], c[1], c[2], 255};
        for (int y = y0; y < y0 + height; ++y)
            for (int x = x0; x < x0 + width; ++x) Blend(x, y, p);
    }
    // The picture scaled down by an integer factor (box filter on premultiplied colour).
    void Draw(const Texture2D& t, int x0, int y0, int factor = 1) {
        const auto& src = t.pixels();
        // Integer division drops a remainder at the right and bottom: a width of 100 with factor 3
        // gives 33 columns, and the last source column is not read. This also keeps every block
        // inside the source.
        for (int y = 0; y < t.height() / factor; ++y)
            for (int x = 0; x < t.width() / factor; ++x) {
                int sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx) {
                        const uint8_t* s = &src[(static_cast<size_t>(y * factor + dy) * static_cast<size_t>(t.width()) +
                                                 static_cast<size_t>(x * factor + dx)) * 4];
                        // Weighting by alpha keeps the colour of see-through pixels out of the
                        // average. With factor 2, one opaque pixel of red 200 and three clear ones
                        // sum to 51000 red and 255 alpha: the result is red 200 at alpha 63, not a
                        // darkened red 50.
                        for (int c = 0; c < 3; ++c) sum[c] += s[c] * s[3];
                        sum[3] += s[3];
                    }
                uint8_t p[4] = {0, 0, 0, static_cast<uint8_t>(sum[3] / (factor * factor))};
                // A fully clear block has no weight to divide by; it stays black with alpha 0,
                // which Blend turns into no change.
                if (sum[3] > 0)
                    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(sum[c] / sum[3]);
                Blend(x0 + x, y0 + y, p);
            }
    }
    void Text(int x, int y, const std::string& text, std::array<uint8_t, 3> c) {
        for (char ch : text) {
            // The cast to unsigned char matters: std::toupper is undefined for negative values
            // other than EOF, which a plain char can hold for bytes above 127.
            char u = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            for (const Glyph& g : kGlyphs) {
                if (g.c != u) continue;
                for (int r = 0; r < 7; ++r)
                    for (int k = 0; k < 5; ++k)
                        if (g.rows[r * 5 + k] == '#') Fill(x + k * kGlyphScale, y + r * kGlyphScale, kGlyphScale, kGlyphScale, c);
            }
            // The step of 18 pixels, five columns and one blank, is taken whether or not a glyph
            // was found. Spaces and characters outside the table therefore show as gaps.
            x += 6 * kGlyphScale;
        }
    }
    // A light checkerboard shows which pixels of a picture are see-through.
    void Checker(int x0, int y0, int width, int height) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Squares of 16 pixels, counted from the cell's own corner so that the pattern
                // starts alike in each cell. At x = 20, y = 5 the sum is 1 + 0, which is odd and
                // so dark.
                bool dark = ((x / 16) + (y / 16)) % 2 == 1;
                const uint8_t p[4] = {static_cast<uint8_t>(dark ? 0xDD : 0xFA), static_cast<uint8_t>(dark ? 0xE3 : 0xFB),
                                      static_cast<uint8_t>(dark ? 0xEA : 0xFC), 255};
                Blend(x0 + x, y0 + y, p);
            }
    }
    void Cross(int x0, int y0, int width, int height) {
        // Walks the shorter side so both diagonals end in the corners. In a 384 x 256 cell, step
        // 100 lands at x = 150, y = 100, mirrored at x = 233; the 3-pixel squares bridge the
        // 1.5-pixel steps. An empty area never enters the loop, so nothing is divided by zero.
        for (int i = 0; i < std::min(width, height); ++i) {
            int x = x0 + i * width / std::min(width, height), y = y0 + i * height / std::min(width, height);
            Fill(x, y, 3, 3, {0xD0, 0x30, 0x30});
            Fill(x0 + width - 1 - (x - x0), y, 3, 3, {0xD0, 0x30, 0x30});
        }
    }
};

struct Entry {
    std::string label;
    std::string picture;
    std::string silhouette;  // empty for power-ups
};

}  // namespace

bool CarGallery::Write(const std::string& pngPath) {
    auto* table = Resources::Load<TextAsset>("Data/CarData");
    std::string error;
    JsonValue doc = table ? JsonValue::Parse(table->text, &error) : JsonValue();
    const JsonValue* list = doc.isObject() ? doc.Find("carDataList") : nullptr;
    // A missing asset and unusable JSON both end here; for a missing asset the error text is
    // empty, as nothing was parsed.
    if (!list || !list->isArray()) {
        Debug::LogError("Gallery: the car table Data/CarData cannot be read " + error);
        return false;
    }
    std::vector<Entry> entries;
    for (const JsonValue& row : list->items()) {
        const JsonValue* id = row.Find("id");
        const JsonValue* name = row.Find("name");
        // The picture names are built from the id, so a row without an integer one is left out and
        // not counted as missing. A row without a name still gets its cell.
        if (!id || !id->isInteger()) continue;
        std::string n = std::to_string(id->asInt64());
        entries.push_back({n + "  " + (name && name->isString() ? name->asString() : ""), "Car2D/car_" + n, "Car2DYinYing/car_" + n});
    }
    entries.push_back({"prop_0  shield", "Prop/prop_0", ""});
    entries.push_back({"prop_1  charge", "Prop/prop_1", ""});

    // Rounds up: 13 entries need (13 + 5) / 6 = 3 rows.
    const int rows = (static_cast<int>(entries.size()) + kColumns - 1) / kColumns;
    const int pitchX = kCellW + kGap, pitchY = kCellH + kLabelH + kGap;
    // Each pitch includes the gap after a cell; the extra kGap is the margin at the left and top.
    Canvas sheet(kGap + kColumns * pitchX, kGap + rows * pitchY, {0x3A, 0x40, 0x4A});
    int missing = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        int x = kGap + static_cast<int>(i % kColumns) * pitchX, y = kGap + static_cast<int>(i / kColumns) * pitchY;
        sheet.Checker(x, y, kCellW, kCellH);
        sheet.Fill(x, y + kCellH, kCellW, kLabelH, {0xF4, 0xF6, 0xF8});
        sheet.Text(x + 8, y + kCellH + (kLabelH - 7 * kGlyphScale) / 2, e.label, {0x20, 0x24, 0x2C});
        auto* picture = Resources::Load<Texture2D>(e.picture);
        if (picture) {
            // The std::min keeps the centring offset from going negative, so a picture larger than
            // the cell starts at the cell's corner.
            sheet.Draw(*picture, x + (kCellW - std::min(picture->width(), kCellW)) / 2,
                       y + (kCellH - std::min(picture->height(), kCellH)) / 2);
        } else {
            ++missing;
            sheet.Cross(x, y, kCellW, kCellH);
        }
        if (e.silhouette.empty()) continue;
        auto* shadow = Resources::Load<Texture2D>(e.silhouette);
        // The locked look, small, at the right of the label strip.
        int tx = x + kCellW - kThumbW - 4, ty = y + kCellH + (kLabelH - kThumbH) / 2;
        if (shadow) {
            // A silhouette 384 wide is drawn at a quarter. One narrower than 96 would give factor
            // 0, so the factor is held at 1 or more.
            sheet.Draw(*shadow, tx, ty, std::max(1, shadow->width() / kThumbW));
        } else {
            // Counts pictures, not cells: a car lacking both of its pictures adds two.
            ++missing;
            sheet.Cross(tx, ty, kThumbW, kThumbH);
        }
    }
    if (!PngFile::Write(pngPath, sheet.w, sheet.h, sheet.px)) {
        Debug::LogError("Gallery: cannot write " + pngPath);
        return false;
    }
    Debug::Log("Gallery of " + std::to_string(entries.size()) + " pictures saved to " + pngPath +
               (missing ? " (" + std::to_string(missing) + " missing)" : ""));
    return true;
}
