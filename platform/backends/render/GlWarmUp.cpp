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
    auto add = [&](const Material& m, std::vector<DrawItem>& to) {
        DrawItem d;
        d.mesh = &box_;
        d.material = &m;
        std::memcpy(d.model, glm::value_ptr(one), sizeof d.model);
        to.push_back(d);
    };
    if (part == Part::Rest) {
        add(glass_, pass.transparent);
        frame_.passes.push_back(pass);
        frame_.particles.push_back({});
        return;
    }
    for (const Material* m : {&flat_, &smooth_, &unlit_}) add(*m, pass.opaque);
    frame_.passes.push_back(pass);
    frame_.shadows.push_back({});
    for (const Texture2D* t : std::initializer_list<const Texture2D*>{nullptr, &plain_, &sprite_, &glyphs_}) {
        OverlayQuad q;
        q.x1 = q.y1 = 4;
        q.texture = t;
        frame_.overlay.push_back(q);
    }
}
