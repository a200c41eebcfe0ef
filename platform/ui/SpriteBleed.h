#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Transparent texels of a sprite take their neighbours' colour, so filtering at its edges
// does not pull in black. The content generators bleed their pictures before writing them
// and say so in the sprite's settings file; the loader bleeds only pictures without that
// mark (hand-made ones), which keeps the work out of the game's start.
class SpriteBleed {
public:
    // Two rings of texels around the opaque ones; RGBA8, rows of `width` texels.
    static void Apply(std::vector<uint8_t>& rgba, int width, int height);
    // The settings key that marks a picture as shipped bled.
    static constexpr const char* kSettingsKey = "edgesBled";
    // Writes PATH.sprite.json next to the picture PATH.png with the mark (and, above 0,
    // the sprite's pixels per unit); false when the file cannot be written.
    static bool WriteSettings(const std::string& pngPath, float pixelsPerUnit = 0);
};
