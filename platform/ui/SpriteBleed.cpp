/*
 * Spreads edge colour into the transparent texels of an RGBA8 picture, and writes the settings
 * file that records it. The two steps are independent: WriteSettings never looks at the picture,
 * so the caller must have bled it for the mark to be true.
 */
#include "platform/ui/SpriteBleed.h"

#include <fstream>

void SpriteBleed::Apply(std::vector<uint8_t>& px, int w, int h) {
    if (w <= 0 || h <= 0 || px.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return;
    std::vector<uint8_t> src;
    for (int pass = 0; pass < 2; ++pass) {
        // Reading from a copy keeps texels filled in this pass from feeding their neighbours, so a
        // pass grows one ring only.
        src = px;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
                if (src[i + 3] != 0) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        size_t j = (static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx)) * 4;
                        // The second pass also accepts transparent texels that hold a colour,
                        // which is how the first ring feeds the second.
                        if (src[j + 3] == 0 && !(pass == 1 && (src[j] | src[j + 1] | src[j + 2]))) continue;
                        r += src[j], g += src[j + 1], b += src[j + 2], ++n;
                    }
                if (n == 0) continue;
                // Alpha stays 0, so the filled texels remain invisible themselves.
                px[i] = static_cast<uint8_t>(r / n), px[i + 1] = static_cast<uint8_t>(g / n), px[i + 2] = static_cast<uint8_t>(b / n);
            }
    }
}

bool SpriteBleed::WriteSettings(const std::string& pngPath, float pixelsPerUnit) {
    std::string base = pngPath;
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) base.resize(base.size() - 4);
    std::ofstream out(base + ".sprite.json", std::ios::binary | std::ios::trunc);
    out << "{\"" << kSettingsKey << "\": true";
    if (pixelsPerUnit > 0) out << ", \"pixelsPerUnit\": " << pixelsPerUnit;
    out << "}\n";
    return static_cast<bool>(out);
}
