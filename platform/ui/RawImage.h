#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

class RenderTexture;

// Shows a camera's picture (a render texture) in the canvas, in the canvas's drawing order
// like any image: what is drawn after it covers it. `uvRect` picks the part shown (0..1,
// origin at the picture's bottom-left); `preserveAspect` fits it inside the rectangle
// without stretching. While it is enabled on an active object it counts as a viewer of
// its texture, which keeps that texture's camera drawing. Headless the picture stays
// clear, but the rectangle, raycasts and the draw list are the same.
class RawImage : public Graphic {
public:
    RenderTexture* texture = nullptr;  // owned by the resource cache or the code that made it; change with SetTexture
    Rect uvRect{0, 0, 1, 1};  // set in code
    bool preserveAspect = true;

    void SetTexture(RenderTexture* t);

    void OnEnable() override;
    void OnDisable() override;

protected:
    uint64_t MeshHash(const MeshContext& ctx) const override;
    void PopulateMesh(const MeshContext& ctx, std::vector<UiQuad>& out) override;

private:
    RenderTexture* viewing_ = nullptr;  // the texture counted as shown by this image
};
