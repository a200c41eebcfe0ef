#pragma once
#include "platform/ui/Rect.h"

class GlyphAtlas;

// What a graphic builds its quads from besides its own fields.
struct MeshContext {
    Rect rect;                    // the graphic's local rectangle, reference units
    float canvasScale = 1;        // pixels per reference unit
    GlyphAtlas* glyphs = nullptr;  // null when only sizes are wanted
};
