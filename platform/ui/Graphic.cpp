/*
 * Keeps a component's quads and rebuilds them through the subclass's PopulateMesh only when its
 * MeshHash differs from the last one, so an input left out of that hash leaves old quads on
 * screen.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

template <>
void ComponentReflection<Graphic>::Describe(ComponentTypeBuilder<Graphic>& r) {
    r.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return Canvas::RootOf(gameObject()); }

float Graphic::canvasScale() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

const std::vector<UiQuad>& Graphic::Mesh(const MeshContext& ctx) {
    uint64_t h = MeshHash(ctx);
    // The flag forces the first build even if the hash equals the initial 0.
    if (!meshValid_ || h != meshHash_) {
        mesh_.clear();
        PopulateMesh(ctx, mesh_);
        meshHash_ = h;
        meshValid_ = true;
        ++meshBuilds_;
    }
    return mesh_;
}
