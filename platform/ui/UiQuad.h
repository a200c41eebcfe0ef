#pragma once
#include "platform/core/Color.h"

class Texture2D;

// One textured rectangle of a graphic, in reference units from the graphic's pivot.
struct UiQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v = 0 is the texture's top row
    Color color = Color::white();
    const Texture2D* texture = nullptr;  // null: plain colour
    bool snap = false;                   // glyphs stay on whole pixels
};
