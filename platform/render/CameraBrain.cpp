#include "platform/render/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/VirtualCamera.h"

namespace {
// The offset from a to b at fraction k: its direction turned on the great circle (over
// the top when the two are opposite), its length blended and drawn out in the middle of
// a wide swing, where the target is seen along its length.
Vector3 SwingBetween(Vector3 a, Vector3 b, float k) {
    const float la = a.magnitude(), lb = b.magnitude();
    if (la < 1e-4f || lb < 1e-4f) return Vector3::LerpUnclamped(a, b, k);
    const Vector3 da = a / la, db = b / lb;
    const float cosine = std::clamp(Vector3::Dot(da, db), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    Vector3 dir;
    if (angle < 1e-3f) {
        dir = da;
    } else {
        Vector3 towards = db - da * cosine;  // db's part across da
        if (towards.sqrMagnitude() < 1e-6f) towards = Vector3::up() - da * Vector3::Dot(Vector3::up(), da);
        if (towards.sqrMagnitude() < 1e-6f) towards = Vector3::right();
        towards = towards.normalized();
        dir = da * std::cos(angle * k) + towards * std::sin(angle * k);
    }
    const float bulge = 1 + 0.3f * std::sin(Mathf::PI * k) * angle / Mathf::PI;
    return dir * Mathf::LerpUnclamped(la, lb, k) * bulge;
}
}  // namespace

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
        // An interrupted blend starts from the pose shown rather than from a camera; that
        // pose rides along with the new camera's target, so a moving target stays in it.
        from_ = first || isBlending() ? nullptr : live_;
        live_ = best;
        fromPosition_ = t->position();
        fromRotation_ = t->rotation();
        anchor_ = from_ ? nullptr : best->lookAt;
        if (GameObject* anchor = anchor_.get()) {
            const Vector3 at = anchor->transform()->position();
            fromPosition_ = fromPosition_ - at;
            fromAim_ = t->position() + t->forward() * Vector3::Distance(t->position(), at) - at;
        }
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
        // Where the blend comes from, and the point it looked at when there is one.
        VirtualCamera* from = from_.get();
        GameObject* anchor = anchor_.get();
        Vector3 fromPosition = fromPosition_, fromAim;
        bool aimed = false;
        if (from) {
            fromPosition = from->DesiredPosition();
            if (GameObject* target = from->lookAt.get()) {
                fromAim = target->transform()->position();
                aimed = true;
            }
        } else if (anchor) {
            const Vector3 at = anchor->transform()->position();
            fromPosition = at + fromPosition_;
            fromAim = at + fromAim_;
            aimed = true;
        }
        GameObject* toAim = best->lookAt.get();
        if (aimed && toAim) {
            // Around the aim point: the camera swings about what both frame instead of
            // cutting through it, at a distance between the two.
            const Vector3 target = toAim->transform()->position();
            const Vector3 aim = Vector3::LerpUnclamped(fromAim, target, k);
            position = aim + SwingBetween(fromPosition - fromAim, position - target, k);
            const Vector3 look = aim - position;
            if (look.sqrMagnitude() > 1e-8f) rotation = Quaternion::LookRotation(look);
        } else {
            position = Vector3::LerpUnclamped(fromPosition, position, k);
            rotation = Quaternion::Slerp(from ? from->DesiredRotation() : fromRotation_, rotation, k);
        }
        fov = Mathf::LerpUnclamped(fromFov_, fov, k);
    }
    t->SetPositionAndRotation(position, rotation);
    if (camera) camera->fieldOfView = fov;
}
