#pragma once
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/ui/Rect.h"

class Graphic;

// One graphic of a canvas as the last pass placed it: where its pivot is on screen, its
// scale (pixels per local unit), its local rectangle and the clip and group state above it.
struct CanvasItem {
    Ref<Graphic> graphic;
    Vector2 pivot;       // screen pixels
    Vector2 scale{1, 1};
    Rect rect;           // local units from the pivot
    Rect clip;           // screen pixels; valid when `clipped`
    bool clipped = false;
    float alpha = 1;           // canvas groups above
    bool blocksRaycasts = true;  // canvas groups above
    bool interactable = true;    // canvas groups above

    Rect screenRect() const {
        float x0 = pivot.x + scale.x * rect.xMin(), x1 = pivot.x + scale.x * rect.xMax();
        float y0 = pivot.y + scale.y * rect.yMin(), y1 = pivot.y + scale.y * rect.yMax();
        return Rect::MinMax(x0 < x1 ? x0 : x1, y0 < y1 ? y0 : y1, x0 < x1 ? x1 : x0, y0 < y1 ? y1 : y0);
    }
};
