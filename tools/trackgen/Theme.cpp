#include "tools/trackgen/Theme.h"

#include <vector>

#include "tools/trackgen/Materials.h"

namespace {

struct Colors {
    const char *sky, *road, *side, *edge, *stripe, *ground, *pillar, *foliage, *trunk, *rock, *ambSky, *ambGround, *sun,
        *accent, *accent2, *glow, *liquid;
};

Theme Make(const char* name, const Colors& c, const char* scenery, bool lava = false) {
    using Materials::FromHex;
    Theme t;
    t.name = name;
    t.sky = FromHex(c.sky);
    t.road = FromHex(c.road);
    t.roadSide = FromHex(c.side);
    t.edge = FromHex(c.edge);
    t.stripe = FromHex(c.stripe);
    t.ground = FromHex(c.ground);
    t.pillar = FromHex(c.pillar);
    t.foliage = FromHex(c.foliage);
    t.trunk = FromHex(c.trunk);
    t.rock = FromHex(c.rock);
    t.ambientSky = FromHex(c.ambSky);
    t.ambientGround = FromHex(c.ambGround);
    t.sun = FromHex(c.sun);
    t.accent = FromHex(c.accent);
    t.accent2 = FromHex(c.accent2);
    t.glow = FromHex(c.glow);
    t.liquid = FromHex(c.liquid);
    t.lava = lava;
    t.scenery = scenery;
    return t;
}

const std::vector<Theme>& Themes() {
    static const std::vector<Theme> themes = {
        Make("Meadow", {"8FD3F4", "4A4E58", "3A3D45", "F4F4F4", "FFE066", "7CC35B", "C9C2B3", "3E9B4F", "7A5232",
                        "9A9A92", "B8DDF2", "6E8F4A", "FFF4DC", "F4F1E8", "D9534F", "FFE066", "4FB3E8"},
             "windmills"),
        Make("Desert", {"F6C98A", "6B5547", "54433A", "FFFFFF", "FFD27F", "E3B36A", "C98E55", "8FA04A", "8A5A36",
                        "C07A4A", "F5DDB5", "B0804A", "FFE6B8", "3F9A4A", "C0623A", "FFD27F", "3FB6C9"},
             "cacti"),
        // Deep sky and blue-grey snow, so the pale road and the ice stand out.
        Make("Glacier", {"7DB6E3", "4A5868", "37424E", "3FA9F5", "E8F6FF", "DCE8F1", "9FB4C4", "4F86C6", "6B5B53",
                         "C5D8E6", "CFE6F7", "8DA6B8", "FFFFFF", "A8E2FF", "FFFFFF", "9FE8FF", "2F7FC0"},
             "icearches"),
        Make("Dusk", {"F29E86", "4B3F5C", "3A3148", "FFE3B3", "FFB36B", "6D4C7D", "A27BA8", "C2577A", "503550",
                      "8B6C99", "F3B3A0", "5A3E66", "FFC9A0", "C23B4E", "2E2438", "FFC46B", "5A6FB0"},
             "pagodas"),
        // A lit road under a deep blue sky over dark ground, signs glowing beside it.
        Make("Night", {"2E3F78", "3C4464", "262B3D", "58E1FF", "FF5EC4", "111B2C", "56658A", "2FB39C", "27324A",
                       "5A6688", "5C6EAA", "202A40", "D8E0FF", "FF3FB4", "3FE9FF", "FFE94A", "1F3A6A"},
             "neon"),
        Make("Autumn", {"F7D9A0", "5A4A44", "463A35", "FFF6E0", "FFFFFF", "C8883D", "B9A48A", "D2612B", "6A4129",
                        "8E7B66", "F6E0B8", "9A6A3A", "FFE8C4", "B8432F", "F2E3C0", "FFD27A", "5E9FC7"},
             "barns"),
        Make("Lagoon", {"7FE0E0", "3F5866", "324651", "FFFFFF", "FFE066", "3FC1B0", "D9D2B5", "2E9C6E", "7B5A3A",
                        "B9B08F", "B0F0EC", "3C8C84", "FFFBEA", "2FBF71", "F2E6C4", "FFFFFF", "2ED3D3"},
             "palms"),
        // A glowing orange haze over black basalt; the road is the lightest thing in it.
        Make("Volcano", {"D9734E", "55504F", "2E2A2A", "FF7A3D", "FFC23D", "1E1B1E", "6A5C58", "E2462E", "3A2A28",
                         "4A3E3C", "D49A7A", "3A2420", "FFD2B0", "5A4A46", "2A2322", "FF6A1F", "FF5A1A"},
             "vents", true),
        Make("Candy", {"FFD1E8", "6A5C8C", "54496F", "FFFFFF", "FF8AC2", "B8F0C8", "FFFFFF", "FF9ECF", "9B6BD6",
                       "C7B5FF", "FFE3F1", "B0E0C0", "FFF0FA", "FF5FA2", "7FD8FF", "FFF27A", "C58CFF"},
             "lollipops"),
        // A clear sky above dark pines, a brighter meadow under them.
        Make("Forest", {"8CC6E6", "4A4F58", "383D44", "F2F2EA", "FFE38A", "5E9A4E", "8C8F7C", "2A5E36", "5A4030",
                        "7E8A76", "CFE6F2", "4A6E40", "FFF6E0", "F4EEDC", "E24A3B", "FFF2D0", "3F8FC0"},
             "mushrooms"),
        // Warm and glass-blue blocks on pale concrete.
        Make("City", {"9FD0F0", "3E424C", "2E3138", "FFFFFF", "FFD23F", "8E9AA6", "B8BEC8", "5AAE5A", "6A5040",
                      "A0A6B0", "C8E0F4", "7A8290", "FFF6E6", "F2A541", "4F7CAC", "FFF3B0", "3F8FD0"},
             "cityblocks"),
        Make("Harbor", {"A8E4F8", "47505C", "363D46", "FFFFFF", "FF6B5B", "E8D9A8", "D8D2C0", "4DAF7C", "7A5A3A",
                        "B5AFA0", "D2F0FA", "B0A07A", "FFF8E8", "E8423F", "FFFFFF", "FFE97A", "2FA8E0"},
             "lighthouses"),
    };
    return themes;
}

// Theme per block of five big levels. The second round plays the themes in a new order
// with no neighbouring pair of the first, and each theme comes back no sooner than five
// blocks later.
constexpr int kOrder[24] = {0, 1, 2, 5, 10, 6, 3, 8, 4, 9, 11, 7,  // first round
                            10, 2, 0, 3, 4, 5, 7, 9, 1, 11, 8, 6};

}  // namespace

int ThemeCount() { return static_cast<int>(Themes().size()); }
const Theme& ThemeAt(int i) { return Themes()[static_cast<size_t>(i) % Themes().size()]; }
const Theme& ThemeFor(int bigLevel) {
    const int block = bigLevel < 0 ? 0 : bigLevel / 5;
    return ThemeAt(kOrder[block % 24]);
}
