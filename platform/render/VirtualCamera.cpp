/*
 * Gives a virtual camera its place in the scene's RenderWorld while enabled, and works out the
 * pose it asks for from its optional targets. Poses are computed on each call, so they follow the
 * targets without an update step.
 */
#include "platform/render/VirtualCamera.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

REGISTER_COMPONENT(VirtualCamera, "VirtualCamera") {
    r.Field("priority", &VirtualCamera::priority)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("followOffset", &VirtualCamera::followOffset);
}

void VirtualCamera::OnEnable() {
    RenderWorld& world = gameObject()->scene()->State<RenderWorld>();
    // Stamps start at 1, above the unset 0, and enabling again takes a newer one, which wins ties.
    activationStamp_ = ++world.activationCounter;
    RenderWorld::Join(world.virtualCameras, this);
}

void VirtualCamera::OnDisable() { RenderWorld::Leave(gameObject()->scene()->State<RenderWorld>().virtualCameras, this); }

Vector3 VirtualCamera::DesiredPosition() const {
    if (GameObject* target = follow.get()) return target->transform()->position() + followOffset;
    return transform()->position();
}

Quaternion VirtualCamera::DesiredRotation() const {
    if (GameObject* target = lookAt.get()) {
        // Measured from the followed position, not the camera's own transform: with both targets
        // at (10, 0, 20) and the default offset, the camera is at (10, 3, 14) and looks along (0,
        // -3, 6). Closer than 0.0001 units there is no usable direction, so its own rotation
        // stands.
        Vector3 d = target->transform()->position() - DesiredPosition();
        if (d.sqrMagnitude() > 1e-8f) return Quaternion::LookRotation(d);
    }
    return transform()->rotation();
}
