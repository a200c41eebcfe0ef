/*
 * Derives a sprite's size in reference units from its texel rectangle and builds sprites that
 * cover a whole texture.
 */
#include "platform/ui/Sprite.h"

#include "platform/render/Texture2D.h"

// 100 texels inside the outset at pixelsPerUnit 200 give 50 units.
float Sprite::width() const { return (rect.width - outset.left - outset.right) * 100.0f / pixelsPerUnit; }
float Sprite::height() const { return (rect.height - outset.top - outset.bottom) * 100.0f / pixelsPerUnit; }

std::unique_ptr<Sprite> Sprite::FromTexture(Texture2D* texture, float pixelsPerUnit) {
    auto s = std::make_unique<Sprite>();
    s->texture = texture;
    if (texture) s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}
