#pragma once
#include <string>

#include "tools/trackgen/RaceTrack.h"

// Bonus car bodies of the bonus scene, in holder order (playerCar, playerCar1, playerCar2):
// their lines are "Curvay" + name.
inline const char* const kBonusBodies[3] = {"PlayerCar", "PlayerCar1", "PlayerCar2"};

// Writes "JiangLiLevel/JiangLi" + index (and its road meshes) under `assetsDir`.
TrackReport BuildBonusTrack(int bonusIndex, const std::string& assetsDir);
