#pragma once
#include <string>

#include "platform/core/Color.h"

// The look of a track: sky and fog, road, ground and scenery colours, the light, and the
// theme's own landmarks.
struct Theme {
    std::string name;
    Color sky;  // fog and camera background; names the "FogColor" child
    Color road, roadSide, edge, stripe;
    Color ground, pillar, foliage, trunk, rock;
    Color ambientSky, ambientGround, sun;
    Color accent, accent2;  // the landmarks' two main colours
    Color glow;             // lamps, windows, signs: drawn unlit
    Color liquid;           // under the bridges: water, or glowing lava
    bool lava = false;
    // The landmarks: "windmills", "cacti", "icearches", "pagodas", "neon", "barns", "palms",
    // "vents", "lollipops", "mushrooms", "cityblocks", "lighthouses".
    std::string scenery;
};

// Every big level's theme: a new look after every bonus level (every five big levels), no
// theme twice within twenty big levels, and a second round in a new order.
const Theme& ThemeFor(int bigLevel);
int ThemeCount();
const Theme& ThemeAt(int i);
