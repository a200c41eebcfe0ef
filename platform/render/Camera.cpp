/*
 * Lists enabled cameras in the scene's RenderWorld, where main() looks for the player's view, and
 * projects world points to pixels from the camera's pose and vertical field of view.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"

REGISTER_COMPONENT(Camera, "Camera") {
    r.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("ownLighting", &Camera::ownLighting)
        .Field("lightDirection", &Camera::lightDirection)
        .Field("lightColor", &Camera::lightColor)
        .Field("ambientSkyColor", &Camera::ambientSkyColor)
        .Field("ambientGroundColor", &Camera::ambientGroundColor);
}

void Camera::OnEnable() { RenderWorld::Join(gameObject()->scene()->State<RenderWorld>().cameras, this); }

void Camera::OnDisable() { RenderWorld::Leave(gameObject()->scene()->State<RenderWorld>().cameras, this); }

Camera* Camera::main() {
    Engine* engine = Engine::Current();
    if (!engine || !engine->hasScene()) return nullptr;
    // FindState only looks, so asking for the main camera does not create a render world.
    RenderWorld* world = engine->scene().FindState<RenderWorld>();
    if (!world || world->cameras.empty()) return nullptr;
    // The whole list is searched for the tag before any name is compared, so a tagged camera wins
    // even when it joined later.
    for (Camera* c : world->cameras)
        if (c->CompareTag("MainCamera")) return c;
    for (Camera* c : world->cameras)
        if (c->name() == "Main Camera") return c;
    // A camera that draws into a panel's picture is never the one the player looks through.
    for (Camera* c : world->cameras)
        if (!c->targetTexture) return c;
    return nullptr;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, int screenWidth, int screenHeight) const {
    Vector3 local = transform()->InverseTransformDirection(world - transform()->position());
    float aspect = screenHeight > 0 ? static_cast<float>(screenWidth) / static_cast<float>(screenHeight) : 1.0f;
    // Half the view's height at distance 1, about 0.577 for 60 degrees.
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // A point level with the camera would divide by almost zero, so only its depth is returned.
    if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
    // Both run from -1 to 1 across the view. At 60 degrees, y 2.887 at depth 10 gives 0.5, which
    // is pixel 810 of 1080. Behind the camera z is negative and x and y come out mirrored, so
    // callers should check z first.
    float nx = local.x / (local.z * t * aspect), ny = local.y / (local.z * t);
    return {(nx * 0.5f + 0.5f) * static_cast<float>(screenWidth), (ny * 0.5f + 0.5f) * static_cast<float>(screenHeight),
            local.z};
}
