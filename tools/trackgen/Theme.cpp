#include "tools/trackgen/Theme.h"

#include <vector>

#include "tools/trackgen/Materials.h"

namespace {

Theme Make(const char* name, const char* sky, const char* road, const char* side, const char* edge, const char* stripe,
           const char* ground, const char* pillar, const char* foliage, const char* trunk, const char* rock,
           const char* ambSky, const char* ambGround, const char* sun, const char* scenery) {
    using Materials::FromHex;
    return {name,          FromHex(sky),   FromHex(road),    FromHex(side),      FromHex(edge),
            FromHex(stripe), FromHex(ground), FromHex(pillar), FromHex(foliage), FromHex(trunk),
            FromHex(rock),   FromHex(ambSky), FromHex(ambGround), FromHex(sun),  scenery};
}

const std::vector<Theme>& Themes() {
    static const std::vector<Theme> themes = {
        Make("Meadow", "8FD3F4", "4A4E58", "3A3D45", "F4F4F4", "FFE066", "7CC35B", "C9C2B3", "3E9B4F", "7A5232",
             "9A9A92", "B8DDF2", "6E8F4A", "FFF4DC", "trees"),
        Make("Desert", "F6C98A", "6B5547", "54433A", "FFFFFF", "FFD27F", "E3B36A", "C98E55", "8FA04A", "8A5A36",
             "C07A4A", "F5DDB5", "B0804A", "FFE6B8", "rocks"),
        // Deep sky and blue-grey snow, so the pale road and the ice stand out.
        Make("Glacier", "7DB6E3", "4A5868", "37424E", "3FA9F5", "E8F6FF", "DCE8F1", "9FB4C4", "4F86C6", "6B5B53",
             "C5D8E6", "CFE6F7", "8DA6B8", "FFFFFF", "crystals"),
        Make("Dusk", "F29E86", "4B3F5C", "3A3148", "FFE3B3", "FFB36B", "6D4C7D", "A27BA8", "C2577A", "503550",
             "8B6C99", "F3B3A0", "5A3E66", "FFC9A0", "pines"),
        // A lit road under a deep blue sky over dark ground.
        Make("Night", "2E3F78", "3C4464", "262B3D", "58E1FF", "FF5EC4", "111B2C", "56658A", "2FB39C", "27324A",
             "5A6688", "5C6EAA", "202A40", "D8E0FF", "crystals"),
        Make("Autumn", "F7D9A0", "5A4A44", "463A35", "FFF6E0", "FFFFFF", "C8883D", "B9A48A", "D2612B", "6A4129",
             "8E7B66", "F6E0B8", "9A6A3A", "FFE8C4", "trees"),
        Make("Lagoon", "7FE0E0", "3F5866", "324651", "FFFFFF", "FFE066", "3FC1B0", "D9D2B5", "2E9C6E", "7B5A3A",
             "B9B08F", "B0F0EC", "3C8C84", "FFFBEA", "trees"),
        // A glowing orange haze over black basalt; the road is the lightest thing in it.
        Make("Volcano", "D9734E", "55504F", "2E2A2A", "FF7A3D", "FFC23D", "1E1B1E", "6A5C58", "E2462E", "3A2A28",
             "4A3E3C", "D49A7A", "3A2420", "FFD2B0", "rocks"),
        Make("Candy", "FFD1E8", "6A5C8C", "54496F", "FFFFFF", "FF8AC2", "B8F0C8", "FFFFFF", "FF9ECF", "9B6BD6",
             "C7B5FF", "FFE3F1", "B0E0C0", "FFF0FA", "crystals"),
        // A clear sky above dark pines, a brighter meadow under them.
        Make("Forest", "8CC6E6", "4A4F58", "383D44", "F2F2EA", "FFE38A", "5E9A4E", "8C8F7C", "2A5E36", "5A4030",
             "7E8A76", "CFE6F2", "4A6E40", "FFF6E0", "pines"),
    };
    return themes;
}

}  // namespace

int ThemeCount() { return static_cast<int>(Themes().size()); }
const Theme& ThemeAt(int i) { return Themes()[static_cast<size_t>(i) % Themes().size()]; }
// A new look after every bonus level (every five big levels).
const Theme& ThemeFor(int bigLevel) { return ThemeAt(bigLevel / 5); }
