/*
 * Exposes the material field to the component registry and keeps a renderer in its scene's
 * RenderWorld list from OnEnable until OnDisable.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"

REGISTER_COMPONENT(MeshRenderer, "MeshRenderer") { r.Field("material", &MeshRenderer::material); }

void MeshRenderer::OnEnable() { RenderWorld::Join(gameObject()->scene()->State<RenderWorld>().renderers, this); }

void MeshRenderer::OnDisable() { RenderWorld::Leave(gameObject()->scene()->State<RenderWorld>().renderers, this); }
