#pragma once
#include <string>

#include "platform/core/Color.h"

// The look of a track: sky and fog, road, ground and scenery colours, the light.
struct Theme {
    std::string name;
    Color sky;  // fog and camera background; names the "FogColor" child
    Color road, roadSide, edge, stripe;
    Color ground, pillar, foliage, trunk, rock;
    Color ambientSky, ambientGround, sun;
    std::string scenery;  // "trees", "rocks", "crystals", "pines"
};

const Theme& ThemeFor(int bigLevel);
int ThemeCount();
const Theme& ThemeAt(int i);
