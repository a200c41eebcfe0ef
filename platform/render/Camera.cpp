#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

REGISTER_COMPONENT(Camera, "Camera") {
    r.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("depth", &Camera::depth);
}

void Camera::OnEnable() { RenderWorld::Join(gameObject()->scene()->State<RenderWorld>().cameras, this); }

void Camera::OnDisable() { RenderWorld::Leave(gameObject()->scene()->State<RenderWorld>().cameras, this); }

Camera* Camera::main() {
    Engine* engine = Engine::Current();
    if (!engine || !engine->hasScene()) return nullptr;
    RenderWorld* world = engine->scene().FindState<RenderWorld>();
    if (!world || world->cameras.empty()) return nullptr;
    for (Camera* c : world->cameras)
        if (c->CompareTag("MainCamera")) return c;
    for (Camera* c : world->cameras)
        if (c->name() == "Main Camera") return c;
    return world->cameras.front();
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, int screenWidth, int screenHeight) const {
    Vector3 local = transform()->InverseTransformDirection(world - transform()->position());
    float aspect = screenHeight > 0 ? static_cast<float>(screenWidth) / static_cast<float>(screenHeight) : 1.0f;
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
    float nx = local.x / (local.z * t * aspect), ny = local.y / (local.z * t);
    return {(nx * 0.5f + 0.5f) * static_cast<float>(screenWidth), (ny * 0.5f + 0.5f) * static_cast<float>(screenHeight),
            local.z};
}
