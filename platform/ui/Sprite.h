#pragma once
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/ui/Rect.h"

class Texture2D;

// Texel widths of a sprite's four sides.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool isZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// A picture for images: a region of a texture, with 9-slice borders and an outset (texels
// drawn outside the image's rectangle, such as a drop shadow). Loaded by path from a PNG
// ("Car2D/car_3", optional "<path>.sprite.json" with "border", "pixelsPerUnit") or from a
// ".shape.json" style that the procedural art draws. The texture belongs to the resource
// cache or the UI atlas; never delete it.
class Sprite final : public Asset {
public:
    Texture2D* texture = nullptr;
    // Texel rectangle in the texture; y counts from the texture's top row.
    Rect rect;
    // 9-slice borders in texels, measured from the outer (outset) edges.
    SpriteBorder border;
    // Texels of the sprite that lie outside the image's rectangle.
    SpriteBorder outset;
    // Texels per reference unit times 100 (the canvas's reference pixels per unit).
    float pixelsPerUnit = 100;

    bool hasBorder() const { return !border.isZero(); }
    // Size in reference units of the part inside the outset.
    float width() const;
    float height() const;

    // A sprite showing a whole texture.
    static std::unique_ptr<Sprite> FromTexture(Texture2D* texture, float pixelsPerUnit = 100);
};
