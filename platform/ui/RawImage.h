#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

class RenderTexture;

// Shows a camera's picture (a render texture) in the canvas, in the canvas's drawing order
// like any image: what is drawn after it covers it. `uvRect` picks the part shown (0..1,
// origin at the picture's bottom-left); `preserveAspect` fits it inside the rectangle
// without stretching. Headless the picture stays clear, but the rectangle, raycasts and
// the draw list are the same.
class RawImage : public Graphic {
public:
    RenderTexture* texture = nullptr;  // owned by the resource cache or the code that made it
    Rect uvRect{0, 0, 1, 1};  // set in code
    bool preserveAspect = true;

protected:
    uint64_t MeshHash(const MeshContext& ctx) const override;
    void PopulateMesh(const MeshContext& ctx, std::vector<UiQuad>& out) override;
};
