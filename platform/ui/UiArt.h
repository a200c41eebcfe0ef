#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/ShapeStyle.h"
#include "platform/ui/Sprite.h"

class TextureAtlas;

// Procedural UI art: draws shape styles into RGBA images (anti-aliased by distance to the
// outline) and hands them out as 9-sliced sprites, so panels look finished without art files.
class UiArt {
public:
    struct Raster {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;  // rows top to bottom, straight alpha
        SpriteBorder border, outset;  // texels
        float pixelsPerUnit = 100;
    };
    // Without `pixels` only the size, slices and outset are worked out (the texels stay
    // clear): enough for layout where nothing is drawn.
    static void Rasterize(const ShapeStyle& style, Raster& out, bool pixels = true);
    // Draws the shape into the atlas; null when the atlas has no room.
    static std::unique_ptr<Sprite> MakeSprite(const ShapeStyle& style, TextureAtlas& atlas, bool pixels = true);
};
