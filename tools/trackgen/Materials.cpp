/*
 * Turns colours into the hex text that material files carry and back, and writes those files as
 * small JSON objects. Write formats its colour through Hex, and the paths it takes are relative to
 * the assets folder.
 */
#include "tools/trackgen/Materials.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/trackgen/Json.h"

namespace Materials {

std::string Themed(const std::string& theme, const std::string& part) { return kDir + theme + "/" + part; }

// Channels are clamped to 0..1 before scaling, so 0.5 gives 127.5, rounds to 128 and prints as 80.
// Alpha is printed only when below 1.
std::string Hex(Color c, bool withHash) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buf[16];
    if (c.a < 1.0f)
        std::snprintf(buf, sizeof buf, "%s%02X%02X%02X%02X", withHash ? "#" : "", byte(c.r), byte(c.g), byte(c.b),
                      byte(c.a));
    else
        std::snprintf(buf, sizeof buf, "%s%02X%02X%02X", withHash ? "#" : "", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

Color FromHex(const char* rrggbb) {
    // Takes bare digits: strtoul stops at a leading '#' and yields 0, which is black.
    unsigned long v = std::strtoul(rrggbb, nullptr, 16);
    return {((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f, 1.0f};
}

bool Write(const std::string& assetsDir, const std::string& path, Color color, bool unlit, bool smooth) {
    Json m = Json::Object();
    m.Set("color", Hex(color));
    m.Set("shading", smooth ? "smooth" : "flat");
    if (unlit) m.Set("unlit", true);
    return WriteFile(assetsDir + "/" + path + ".material.json", m.Dump());
}

}  // namespace Materials
