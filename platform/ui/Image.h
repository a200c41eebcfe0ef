#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/UiEnumCodec.h"

class Sprite;

// A picture (or a plain coloured rectangle without a sprite). Simple stretches the sprite
// over the rectangle; Sliced keeps the sprite's borders at their size and stretches the
// middle (9-slice); Tiled repeats it; Filled shows only `fillAmount` of it, cut
// horizontally, vertically or as a sweep around a centre.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values by method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the centre's
    // corner). Radial180 and Radial360: 0 bottom, 1 left, 2 top, 3 right (where it starts).

    Sprite* sprite = nullptr;
    // Shown instead of `sprite` while set (state sprites of selectables); not saved.
    Sprite* overrideSprite = nullptr;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    // Scales the sprite's borders down (larger values) or up.
    float pixelsPerUnitMultiplier = 1;

    Sprite* activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    // Sizes the rectangle to the sprite's own size.
    void SetNativeSize();

    float preferredWidth() const override;
    float preferredHeight() const override;

protected:
    uint64_t MeshHash(const MeshContext& ctx) const override;
    void PopulateMesh(const MeshContext& ctx, std::vector<UiQuad>& out) override;
};

LINERACER_UI_ENUM_CODEC(Image::Type, "Simple", "Sliced", "Tiled", "Filled")
LINERACER_UI_ENUM_CODEC(Image::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360")
