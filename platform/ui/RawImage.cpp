/*
 * Draws a render texture as a single quad and keeps the texture's viewer count in step with being
 * shown. viewing_ holds the texture that was counted, so RemoveViewer reaches that same one even
 * if the texture field has been changed since.
 */
#include "platform/ui/RawImage.h"

#include <algorithm>

#include "platform/render/RenderTexture.h"
#include "platform/ui/UiHash.h"

REGISTER_COMPONENT(RawImage, "RawImage") {
    r.Inherit<Graphic>()
        .Field("texture", &RawImage::texture)
        .Field("preserveAspect", &RawImage::preserveAspect);
}

void RawImage::OnEnable() {
    Graphic::OnEnable();
    viewing_ = texture;
    if (viewing_) viewing_->AddViewer();
}

void RawImage::SetTexture(RenderTexture* t) {
    if (viewing_) viewing_->RemoveViewer();
    texture = t;
    // On an inactive image the new texture is stored but not counted; OnEnable counts it later.
    viewing_ = isActiveAndEnabled() ? t : nullptr;
    if (viewing_) viewing_->AddViewer();
}

void RawImage::OnDisable() {
    Graphic::OnDisable();
    if (viewing_) viewing_->RemoveViewer();
    viewing_ = nullptr;
}

uint64_t RawImage::MeshHash(const MeshContext& ctx) const {
    UiHash h;
    h.Add(ctx.rect).Add(color).Add(static_cast<const void*>(texture)).Add(uvRect).Add(preserveAspect);
    // The texture's size shapes the quad through preserveAspect, so a resize must change the hash.
    if (texture) h.Add(texture->width()).Add(texture->height());
    return h.value();
}

void RawImage::PopulateMesh(const MeshContext& ctx, std::vector<UiQuad>& out) {
    Rect r = ctx.rect;
    if (r.width <= 0 || r.height <= 0) return;
    if (preserveAspect && texture && uvRect.width > 0 && uvRect.height > 0) {
        // Aspect of the part shown, not the whole texture. A full 1920 by 1080 picture (1.78) in a
        // 400 by 400 rectangle becomes 400 by 225, moved up by 87.5 to centre it.
        float aspect = (static_cast<float>(texture->width()) * uvRect.width) / (static_cast<float>(texture->height()) * uvRect.height);
        float w = r.width, h = r.height;
        if (w / h > aspect) w = h * aspect;
        else h = w / aspect;
        r = Rect{r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
    }
    UiQuad q;
    q.x0 = r.xMin(), q.y0 = r.yMin(), q.x1 = r.xMax(), q.y1 = r.yMax();
    // The quad's v runs from the picture's top row; uvRect counts from its bottom.
    q.u0 = uvRect.x, q.u1 = uvRect.x + uvRect.width;
    // The bottom quarter (y 0, height 0.25) becomes v 0.75 to 1.
    q.v0 = 1 - (uvRect.y + uvRect.height), q.v1 = 1 - uvRect.y;
    q.color = color;
    q.texture = texture ? texture->colorBuffer() : nullptr;
    // Without a picture there is nothing to show, not a white box.
    if (!texture) q.color.a = 0;
    out.push_back(q);
}
