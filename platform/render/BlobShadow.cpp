/*
 * Keeps the component in the shadows list of its scene's RenderWorld from enable to disable, and
 * registers its three fields; no drawing is done here.
 */
#include "platform/render/BlobShadow.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

REGISTER_COMPONENT(BlobShadow, "BlobShadow") {
    r.Field("size", &BlobShadow::size).Field("opacity", &BlobShadow::opacity).Field("offset", &BlobShadow::offset);
}

void BlobShadow::OnEnable() { RenderWorld::Join(gameObject()->scene()->State<RenderWorld>().shadows, this); }

void BlobShadow::OnDisable() { RenderWorld::Leave(gameObject()->scene()->State<RenderWorld>().shadows, this); }
