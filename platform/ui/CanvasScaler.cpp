/*
 * Works out how many screen pixels one reference unit takes. Canvas::UpdateScale first asks
 * CoveredWidth for the width to use, then passes that width to ScaleFor.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(CanvasScaler, "CanvasScaler") {
    r.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("letterbox", &CanvasScaler::letterbox);
}

int CanvasScaler::CoveredWidth(int screenWidth, int screenHeight) const {
    if (!letterbox || referenceResolution.x <= 0 || referenceResolution.y <= 0) return screenWidth;
    // On a 1920 x 1080 screen with a 720 x 1280 reference this is 607.5, rounded to 608. A screen
    // narrower than the shape keeps its full width.
    float shaped = static_cast<float>(screenHeight) * referenceResolution.x / referenceResolution.y;
    return std::max(1, std::min(screenWidth, static_cast<int>(std::lround(shaped))));
}

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
    // The floor keeps the scale above zero, as the canvas divides by it.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-3f);
    // At least 1 on both sides, so the logarithms below stay finite.
    float w = static_cast<float>(std::max(screenWidth, 1)), h = static_cast<float>(std::max(screenHeight, 1));
    float rx = w / std::max(referenceResolution.x, 1.0f), ry = h / std::max(referenceResolution.y, 1.0f);
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rx, ry);
        case ScreenMatchMode::Shrink: return std::max(rx, ry);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Blending logarithms treats doubling and halving alike: ratios 2 and 0.5 at t = 0.5
            // give 1, where a plain average gives 1.25.
            return std::exp2(std::log2(rx) * (1 - t) + std::log2(ry) * t);
        }
    }
}
