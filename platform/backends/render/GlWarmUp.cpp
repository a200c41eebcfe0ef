#include "platform/backends/render/GlWarmUp.h"

#include <cstring>
#include <initializer_list>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/MeshPrimitives.h"

GlWarmUp::GlWarmUp() : box_(MeshPrimitives::Box({1, 1, 1})) {
    plain_.smooth = false;
    sprite_.repeat = glyphs_.repeat = false;
    glyphs_.mipmaps = false;
    flat_.texture = &plain_;
    smooth_.texture = &tiled_;
    smooth_.shading = Material::Shading::Smooth;
    unlit_.unlit = true;
    glass_.texture = &sprite_;

    frame_.width = frame_.height = 8;
    RenderPass pass;
    pass.view.clearFlags = 3;  // the sky
    pass.view.position = {0, 2, -6};
    glm::mat4 vp = glm::perspective(1.0f, 1.0f, 0.3f, 100.0f) * glm::lookAt(glm::vec3(0, 2, 6), glm::vec3(0), glm::vec3(0, 1, 0));
    std::memcpy(pass.view.viewProjection, glm::value_ptr(vp), sizeof pass.view.viewProjection);
    const glm::mat4 one(1);
    for (const Material* m : {&flat_, &smooth_, &unlit_, &glass_}) {
        DrawItem d;
        d.mesh = &box_;
        d.material = m;
        std::memcpy(d.model, glm::value_ptr(one), sizeof d.model);
        (m == &glass_ ? pass.transparent : pass.opaque).push_back(d);
    }
    frame_.passes.push_back(pass);
    frame_.shadows.push_back({});
    frame_.particles.push_back({});
    for (const Texture2D* t : std::initializer_list<const Texture2D*>{nullptr, &plain_, &sprite_, &glyphs_}) {
        OverlayQuad q;
        q.x1 = q.y1 = 4;
        q.texture = t;
        frame_.overlay.push_back(q);
    }
}
