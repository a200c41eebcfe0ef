#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Vector2.h"
#include "platform/ui/UiEnumCodec.h"

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
LINERACER_UI_ENUM_CODEC(ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")
LINERACER_UI_ENUM_CODEC(ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink")

// Maps the canvas's reference units to screen pixels. The game is laid out for a portrait
// 720 x 1280 screen; other screens scale it, matching the width, the height or a blend.
class CanvasScaler final : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{720, 1280};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height, in between blends them (in log space).
    float matchWidthOrHeight = 0;
    // Pixels per unit for ConstantPixelSize.
    float scaleFactor = 1;
    // A screen wider than the reference's shape gets a canvas of the reference's shape,
    // centred, instead of a stretched one: a portrait game in a landscape window.
    bool letterbox = false;

    float ScaleFor(int screenWidth, int screenHeight) const;
    // The screen width the canvas covers: all of it, or the letterboxed middle.
    int CoveredWidth(int screenWidth, int screenHeight) const;
};
