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
        Make("Glacier", "CFE8F7", "5B6B7A", "46545F", "E8F6FF", "9ED8FF", "F1F7FB", "B7C9D6", "5E8FA8", "6B5B53",
             "D5E4EE", "DDEFFA", "A9BFCC", "FFFFFF", "crystals"),
        Make("Dusk", "F29E86", "4B3F5C", "3A3148", "FFE3B3", "FFB36B", "6D4C7D", "A27BA8", "C2577A", "503550",
             "8B6C99", "F3B3A0", "5A3E66", "FFC9A0", "pines"),
        Make("Night", "1B2545", "2A2F3F", "1F2330", "58E1FF", "FF5EC4", "1D3047", "3E4A66", "2FB39C", "27324A",
             "44506E", "3A4C7A", "18202F", "B9C7FF", "crystals"),
        Make("Autumn", "F7D9A0", "5A4A44", "463A35", "FFF6E0", "FFFFFF", "C8883D", "B9A48A", "D2612B", "6A4129",
             "8E7B66", "F6E0B8", "9A6A3A", "FFE8C4", "trees"),
        Make("Lagoon", "7FE0E0", "3F5866", "324651", "FFFFFF", "FFE066", "3FC1B0", "D9D2B5", "2E9C6E", "7B5A3A",
             "B9B08F", "B0F0EC", "3C8C84", "FFFBEA", "trees"),
        Make("Volcano", "4A2E2E", "3A3434", "2A2626", "FF7A3D", "FFC23D", "2E2222", "5A4A46", "E2462E", "3A2A28",
             "5C4A47", "8A5A4A", "2A1A1A", "FFB08A", "rocks"),
        Make("Candy", "FFD1E8", "6A5C8C", "54496F", "FFFFFF", "FF8AC2", "B8F0C8", "FFFFFF", "FF9ECF", "9B6BD6",
             "C7B5FF", "FFE3F1", "B0E0C0", "FFF0FA", "crystals"),
        Make("Forest", "A9CFB4", "474F4A", "383F3A", "EAF2E6", "FFE38A", "4E7F4C", "8C8F7C", "2F6A3C", "5A4030",
             "7E8A76", "C5E0CC", "3E5C3C", "F4FFE8", "pines"),
    };
    return themes;
}

}  // namespace

int ThemeCount() { return static_cast<int>(Themes().size()); }
const Theme& ThemeAt(int i) { return Themes()[static_cast<size_t>(i) % Themes().size()]; }
// A new look after every bonus level (every five big levels).
const Theme& ThemeFor(int bigLevel) { return ThemeAt(bigLevel / 5); }
