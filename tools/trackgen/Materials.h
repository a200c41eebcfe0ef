#pragma once
#include <string>

#include "platform/core/Color.h"

// Material assets the generator writes under "LevelDesign/Materials/". Road meshes carry
// their colours per vertex and use the white road material; everything else picks a
// named material.
namespace Materials {
inline const std::string kDir = "LevelDesign/Materials/";
inline const std::string kRoad = kDir + "Road";
inline const std::string kHazard = kDir + "Hazard";
inline const std::string kHazardDark = kDir + "HazardDark";
inline const std::string kSteel = kDir + "Steel";
inline const std::string kLaser = kDir + "Laser";
inline const std::string kFrame = kDir + "Frame";
inline const std::string kGold = kDir + "Gold";
inline const std::string kGoldRim = kDir + "GoldRim";
inline const std::string kGoldDeep = kDir + "GoldDeep";
inline const std::string kBoost = kDir + "Boost";
inline const std::string kFinish = kDir + "Finish";
inline const std::string kBanner = kDir + "Banner";

// Themed materials: kDir + theme + "/" + part.
std::string Themed(const std::string& theme, const std::string& part);

// "#RRGGBB" or "#RRGGBBAA".
std::string Hex(Color c, bool withHash = true);
Color FromHex(const char* rrggbb);

// Writes one material file under `assetsDir`; false when it cannot.
bool Write(const std::string& assetsDir, const std::string& path, Color color, bool unlit = false,
           bool smooth = false);
}  // namespace Materials
