#include "platform/backends/render/GlWarmUp.h"

#include <cstring>
#include <initializer_list>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/MeshPrimitives.h"

GlWarmUp::GlWarmUp(Part part) : box_(MeshPrimitives::Box({1, 1, 1})) {
    plain_.smooth = false;
    sprite_.repeat = glyphs_.repeat = false;
    glyphs_.mipmaps = false;
    // Glyph pages are coverage only: their sampling is its own shader variant.
    const uint8_t white[4] = {255, 255, 255, 255};
    glyphs_.SetFormat(Texture2D::Format::Alpha8);
    glyphs_.ResizeFilled(4, 4, white);
    smooth_.shading = Material::Shading::Smooth;
    unlit_.unlit = true;
    // Textures on meshes: only unlit ones (the gate's word), with the default sampling.
    banner_.unlit = true;
    banner_.texture = &tiled_;
    // Blended meshes are all unlit effects.
    glass_.unlit = true;

    frame_.width = frame_.height = 8;
    // Each picture kind drawn at its own size (sampled nearest) and scaled (filtered).
    for (const float size : {4.0f, 6.0f})
        for (const Texture2D* t : std::initializer_list<const Texture2D*>{nullptr, &plain_, &sprite_, &glyphs_}) {
            OverlayQuad q;
            q.x1 = q.y1 = size;
            q.texture = t;
            frame_.overlay.push_back(q);
        }
    if (part == FirstScreen) return;
    RenderPass pass;
    pass.view.clearFlags = 3;  // the sky
    pass.view.position = {0, 2, -6};
    glm::mat4 vp = glm::perspective(1.0f, 1.0f, 0.3f, 100.0f) * glm::lookAt(glm::vec3(0, 2, 6), glm::vec3(0), glm::vec3(0, 1, 0));
    std::memcpy(pass.view.viewProjection, glm::value_ptr(vp), sizeof pass.view.viewProjection);
    // Each material once in the sun shadow map's cover and once far outside it, so the
    // variants with and without the map's lookup are compiled.
    auto add = [&](const Material& m, std::vector<DrawItem>& to, std::initializer_list<float> xs = {0.0f, 200.0f}) {
        for (const float x : xs) {
            DrawItem d;
            d.mesh = &box_;
            d.material = &m;
            d.centre = {x, 0, 0};
            d.radius = 0.9f;
            const glm::mat4 model = glm::translate(glm::mat4(1), glm::vec3(x, 0, 0));
            std::memcpy(d.model, glm::value_ptr(model), sizeof d.model);
            to.push_back(d);
        }
    };
    switch (part) {
        case Sky:
            break;  // the sky and the overlay's opaque quads in depth, under an empty view
        case ShadowedMeshes:
            // The lit ones cast into the shadow map, which is drawn too.
            add(flat_, pass.opaque, {0.0f});
            break;
        case FlatMeshes:
            add(flat_, pass.opaque, {200.0f});
            break;
        case SmoothMeshes:
            add(smooth_, pass.opaque);
            break;
        case UnlitMeshes:
            add(unlit_, pass.opaque);
            frame_.shadows.push_back({});
            break;
        case BannerMeshes:
            add(banner_, pass.opaque);
            break;
        default:
            add(glass_, pass.transparent);
            frame_.particles.push_back({});
            break;
    }
    frame_.passes.push_back(pass);
}
