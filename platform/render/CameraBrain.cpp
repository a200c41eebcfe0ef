#include "platform/render/CameraBrain.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/VirtualCamera.h"

REGISTER_COMPONENT(CameraBrain, "CameraBrain") { r.Field("defaultBlend", &CameraBrain::defaultBlend); }

void CameraBrain::OnEnable() { RenderWorld::Join(gameObject()->scene()->State<RenderWorld>().brains, this); }

void CameraBrain::OnDisable() { RenderWorld::Leave(gameObject()->scene()->State<RenderWorld>().brains, this); }

void CameraBrain::Tick(float deltaTime) {
    RenderWorld* world = gameObject()->scene()->FindState<RenderWorld>();
    VirtualCamera* best = nullptr;
    if (world)
        for (VirtualCamera* v : world->virtualCameras)
            if (!best || v->priority > best->priority ||
                (v->priority == best->priority && v->activationStamp() > best->activationStamp()))
                best = v;
    if (!best) {
        live_ = nullptr;
        return;
    }
    Transform* t = transform();
    Camera* camera = GetComponent<Camera>();
    if (best != live_.get()) {
        bool first = !live_;
        live_ = best;
        fromPosition_ = t->position();
        fromRotation_ = t->rotation();
        fromFov_ = camera ? camera->fieldOfView : best->fieldOfView;
        blendElapsed_ = 0;
        blendDuration_ = first ? 0.0f : defaultBlend;
    } else {
        blendElapsed_ += deltaTime;
    }
    Vector3 position = best->DesiredPosition();
    Quaternion rotation = best->DesiredRotation();
    float fov = best->fieldOfView;
    if (isBlending()) {
        float k = Mathf::SmoothStep(0.0f, 1.0f, blendElapsed_ / blendDuration_);
        position = Vector3::LerpUnclamped(fromPosition_, position, k);
        rotation = Quaternion::Slerp(fromRotation_, rotation, k);
        fov = Mathf::LerpUnclamped(fromFov_, fov, k);
    }
    t->SetPositionAndRotation(position, rotation);
    if (camera) camera->fieldOfView = fov;
}
