/*
 * Turns a scene's cameras, renderers, blob shadows and particles into the draw lists of one frame.
 * Build sorts the cameras and gives each a pass with its matrices, then uses the frustum planes
 * taken from those matrices to leave out renderers the camera cannot see. Shadows and particles
 * are gathered once for all passes, and the overlay hooks, shared by the whole process, run last
 * on the filled frame.
 */
#include "platform/render/RenderFrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Scene.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"

namespace {

std::vector<RenderFrameBuilder::OverlayHook>& Hooks() {
    // Built on first use, so a static initialiser in another source file can add a hook whatever
    // order they run in, and never freed, so it outlives static destructors.
    static auto* hooks = new std::vector<RenderFrameBuilder::OverlayHook>();
    return *hooks;
}

glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }

void MakeView(const Camera& cam, int width, int height, RenderView& v) {
    Transform* t = cam.transform();
    v.position = t->position();
    v.rotation = t->rotation();
    // The limits keep the projection finite: at 0 or 180 degrees the tangent of the half angle is
    // zero or unbounded, and far equal to near would divide by zero. With near 0.3 and far 0.1,
    // far becomes 0.303.
    v.fieldOfView = std::clamp(cam.fieldOfView, 1.0f, 179.0f);
    v.nearClip = std::max(cam.nearClipPlane, 1e-3f);
    v.farClip = std::max(cam.farClipPlane, v.nearClip * 1.01f);
    v.background = cam.backgroundColor;
    v.clearFlags = static_cast<int>(cam.clearFlags);
    v.cullingMask = cam.cullingMask;
    v.target = cam.targetTexture;
    v.width = width;
    v.height = height;
    // The world is left-handed with +Z forward; GL looks down -Z, so mirror Z after the
    // inverse camera pose.
    glm::mat4 pose = glm::translate(glm::mat4(1), glm::vec3(v.position.x, v.position.y, v.position.z)) *
                     glm::mat4_cast(ToGlm(v.rotation));
    glm::mat4 view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(pose);
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    glm::mat4 proj = glm::perspective(v.fieldOfView * Mathf::Deg2Rad, aspect, v.nearClip, v.farClip);
    glm::mat4 vp = proj * view;
    std::memcpy(v.view, glm::value_ptr(view), sizeof v.view);
    std::memcpy(v.projection, glm::value_ptr(proj), sizeof v.projection);
    std::memcpy(v.viewProjection, glm::value_ptr(vp), sizeof v.viewProjection);
}

// Planes (a, b, c, d) of the view volume with inward normals.
void FrustumPlanes(const float* m, glm::vec4 planes[6]) {
    glm::mat4 vp = glm::make_mat4(m);
    // A point is in view when its clip x, y and z each lie in -w..w. For the left side that is w +
    // x >= 0, which is the sum of rows 3 and 0 applied to the point.
    glm::vec4 r0 = glm::row(vp, 0), r1 = glm::row(vp, 1), r2 = glm::row(vp, 2), r3 = glm::row(vp, 3);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    // Unit normals make the plane equation give metres, so it can be compared with a sphere's
    // radius.
    for (int i = 0; i < 6; ++i) planes[i] /= glm::length(glm::vec3(planes[i]));
}

}  // namespace

void RenderFrameBuilder::AddOverlayHook(OverlayHook hook) { Hooks().push_back(std::move(hook)); }

void RenderFrameBuilder::Build(Scene& scene, int width, int height, RenderFrame& frame) {
    frame.width = width;
    frame.height = height;
    frame.environment = scene.State<RenderSettingsState>();
    frame.shadows.clear();
    frame.particles.clear();
    frame.overlay.clear();
    RenderWorld& world = scene.State<RenderWorld>();

    // Pictures first, so the screen's overlay shows this frame's drawing of them.
    std::vector<Camera*> cameras;
    for (Camera* c : world.cameras)
        if (!c->targetTexture || c->targetTexture->viewers() > 0) cameras.push_back(c);
    // Texture cameras go first whatever their depth: one at depth 5 still precedes a screen camera
    // at -1. Equal depths keep their order in the world's list.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) {
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    // Passes kept from the previous frame hold on to their vectors' memory, so their contents must
    // be reset below. Lighting is refilled just for cameras with their own and means nothing in
    // the other passes.
    frame.passes.resize(cameras.size());

    for (size_t ci = 0; ci < cameras.size(); ++ci) {
        RenderPass& pass = frame.passes[ci];
        pass.opaque.clear();
        pass.transparent.clear();
        pass.culled = 0;
        const Camera& cam = *cameras[ci];
        if (const RenderTexture* target = cam.targetTexture) MakeView(cam, target->width(), target->height(), pass.view);
        else MakeView(cam, width, height, pass.view);
        pass.ownLighting = cam.ownLighting;
        if (cam.ownLighting) {
            pass.lighting = RenderSettingsState{};
            pass.lighting.fog = false;
            pass.lighting.sunDirection = cam.lightDirection;
            pass.lighting.sunColor = cam.lightColor;
            pass.lighting.ambientSkyColor = cam.ambientSkyColor;
            pass.lighting.ambientGroundColor = cam.ambientGroundColor;
        }
        const RenderSettingsState& env = cam.ownLighting ? pass.lighting : frame.environment;
        const auto mask = static_cast<uint32_t>(cam.cullingMask);
        glm::vec4 planes[6];
        FrustumPlanes(pass.view.viewProjection, planes);
        glm::vec3 eye(pass.view.position.x, pass.view.position.y, pass.view.position.z);
        // Pixels on screen of a metre seen one metre away.
        const float unitPixels = 0.5f * static_cast<float>(pass.view.height) / std::tan(0.5f * pass.view.fieldOfView * Mathf::Deg2Rad);

        // With a view 1080 pixels high and 60 degrees, unitPixels is about 935: a sphere of radius
        // 1 metre seen 10 metres away has a radius of about 94 pixels, which is what the coarser
        // mesh's limit is compared with.
        for (MeshRenderer* r : world.renderers) {
            // Masking the layer to 0..31 keeps the shift defined; layer 33 tests bit 1.
            if (!(mask >> (r->gameObject()->layer & 31) & 1u)) continue;
            MeshFilter* filter = r->GetComponent<MeshFilter>();
            Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
            if (!mesh || mesh->triangles.empty()) continue;
            DrawItem item;
            item.mesh = mesh;
            item.material = r->material ? r->material : Material::Default();
            std::memcpy(item.model, r->transform()->localToWorldMatrix(), sizeof item.model);
            glm::mat4 model = glm::make_mat4(item.model);

            // Bounding sphere in world space.
            Vector3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
            glm::vec3 centre = glm::vec3(model * glm::vec4((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f, 1));
            // The longest axis stretches the whole sphere, so it still encloses a mesh scaled
            // unevenly: a 2 metre cube has a half diagonal of 1.73, and at scale (1, 3, 1) the
            // radius is 5.2.
            float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                    glm::length(glm::vec3(model[2]))});
            float radius = 0.5f * (hi - lo).magnitude() * scale;
            bool visible = true;
            // A sphere is out once it lies wholly behind one plane. Near a corner of the view one
            // may be kept though it is outside, which costs a draw but loses no visible mesh.
            for (auto& p : planes)
                if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
                    visible = false;
                    break;
                }
            float distance = glm::length(centre - eye);
            // Past the fog's end only the fog colour is left: nothing to draw.
            if (visible && env.fog && distance - radius > env.fogEndDistance) visible = false;
            if (!visible) {
                ++pass.culled;
                continue;
            }
            // Round shapes small on screen take their coarser mesh: the same outline to a pixel.
            if (const Mesh* far = filter->farMesh(); far && radius * unitPixels < filter->farPixels() * distance) item.mesh = far;
            item.centre = {centre.x, centre.y, centre.z};
            item.radius = radius;
            item.distance = distance;
            // The material's colour alone picks the list; its texture's alpha is not looked at.
            if (item.material->color.a < 0.999f) pass.transparent.push_back(item);
            else pass.opaque.push_back(item);
        }
        std::sort(pass.transparent.begin(), pass.transparent.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    }

    for (BlobShadow* s : world.shadows) {
        Transform* t = s->transform();
        frame.shadows.push_back({t->position() + s->offset, t->eulerAngles().y, s->size, std::clamp(s->opacity, 0.0f, 1.0f),
                                 s->gameObject()->layer});
    }
    if (AnimationSystem* anim = scene.FindState<AnimationSystem>())
        for (const ParticleSystem* ps : anim->particleSystems())
            for (const Particle& p : ps->particles())
                frame.particles.push_back({p.position, p.size, p.color, ps->gameObject()->layer});
    // A hook must not add another while it runs, as growing the vector would invalidate this loop.
    for (auto& hook : Hooks()) hook(scene, frame);
}
