/*
 * Draws the quads handed to SetQuads, tinted by the graphic's color. The version stands for the
 * quads in the hash, so new quads under an unchanged version would not show.
 */
#include "platform/ui/InputCaret.h"

#include "platform/ui/UiHash.h"

REGISTER_COMPONENT(InputCaret, "InputCaret") { r.Inherit<Graphic>(); }

void InputCaret::SetQuads(std::vector<UiQuad> quads, uint64_t version) {
    quads_ = std::move(quads);
    version_ = version;
}

uint64_t InputCaret::MeshHash(const MeshContext& ctx) const {
    UiHash h;
    h.Add(ctx.rect).Add(version_).Add(color);
    return h.value();
}

void InputCaret::PopulateMesh(const MeshContext&, std::vector<UiQuad>& out) {
    out = quads_;
    for (UiQuad& q : out) q.color = {q.color.r * color.r, q.color.g * color.g, q.color.b * color.b, q.color.a * color.a};
}
