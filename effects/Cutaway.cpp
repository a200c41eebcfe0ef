/*
 * Tests the bounding boxes of the meshes under Track/Obstacles against the camera's view of the
 * car, and switches their renderers off and on. The first LateUpdate calls Collect to find the
 * camera, the rig and the parts; from then on the same list is walked once per frame. For each
 * part, Bounds builds a turned box from the mesh and InTheWay judges it. The part's lastInWay
 * carries the result between frames: it marks a renderer as hidden by this class and times its
 * return.
 */
#include "effects/Cutaway.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "race/CamFollow.h"

REGISTER_COMPONENT(Cutaway, "Cutaway") { r.Field("holdSeconds", &Cutaway::holdSeconds); }

namespace {
// Whether the segment from `a` to `b` (in the box's frame) meets the box grown by `grow`.
bool SegmentMeetsBox(Vector3 a, Vector3 b, Vector3 half, float grow) {
    // enter and leave are fractions of the segment, 0 at `a` and 1 at `b`, and each axis narrows
    // the stretch that lies inside the box. Running from x = -4 to 4 with a reach of 2 leaves 0.25
    // to 0.75; once enter passes leave, no point is inside on all axes.
    float enter = 0, leave = 1;
    const float from[3] = {a.x, a.y, a.z}, step[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const float reach[3] = {half.x + grow, half.y + grow, half.z + grow};
    for (int k = 0; k < 3; ++k) {
        // A segment that hardly moves along this axis would divide by almost zero. It is either
        // outside the slab for its whole length or not limited by it.
        if (std::fabs(step[k]) < 1e-6f) {
            if (std::fabs(from[k]) > reach[k]) return false;
            continue;
        }
        float t0 = (-reach[k] - from[k]) / step[k], t1 = (reach[k] - from[k]) / step[k];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}
}  // namespace

bool Cutaway::InTheWay(Vector3 eye, Vector3 car, Vector3 forward, const Box& part) {
    // Only what the car has left behind: the obstacles to come are what the player times.
    const Vector3 axes[3] = {part.rotation * Vector3::right(), part.rotation * Vector3::up(),
                             part.rotation * Vector3::forward()};
    // front becomes the position of the part's foremost point along the heading, negative behind
    // the car. A centre 5 m behind with 2 m of half length gives -3, which passes the 2.5 m limit;
    // with 3 m it gives -2 and the part stays drawn.
    float front = Vector3::Dot(part.center - car, forward);
    front += std::fabs(Vector3::Dot(axes[0], forward)) * part.halfExtents.x +
             std::fabs(Vector3::Dot(axes[1], forward)) * part.halfExtents.y +
             std::fabs(Vector3::Dot(axes[2], forward)) * part.halfExtents.z;
    if (front > -kBehindMetres) return false;

    const Quaternion toLocal = Quaternion::Inverse(part.rotation);
    const Vector3 localEye = toLocal * (eye - part.center);
    // The lens's distance outside the box on each axis is zero where it lies within the extents,
    // so a lens inside the part has distance 0 and hides it.
    const Vector3 outside{std::max(0.0f, std::fabs(localEye.x) - part.halfExtents.x),
                          std::max(0.0f, std::fabs(localEye.y) - part.halfExtents.y),
                          std::max(0.0f, std::fabs(localEye.z) - part.halfExtents.z)};
    if (outside.magnitude() < kLensMetres) return true;
    return SegmentMeetsBox(localEye, toLocal * (car - part.center), part.halfExtents, kSightMetres) ||
           SegmentMeetsBox(localEye, toLocal * (car + forward * kLookAheadMetres - part.center), part.halfExtents,
                           kSightMetres);
}

bool Cutaway::Bounds(const MeshRenderer& renderer, Box& out) {
    const auto* filter = renderer.gameObject()->GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh) return false;
    const Transform* t = renderer.transform();
    const Vector3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    // A mirrored object has a negative scale and so a negative half size; the absolute values
    // below keep the extents usable as reaches.
    const Vector3 half = Vector3::Scale(hi - lo, t->lossyScale()) * 0.5f;
    out = {t->TransformPoint((lo + hi) * 0.5f), {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)}, t->rotation()};
    return true;
}

void Cutaway::Start() {
    if (!Engine::FramesDrawn()) SetEnabled(false);
}

void Cutaway::Collect() {
    // Set before the lookups, so a scene without a track or obstacles is searched once only. The
    // part list then stays empty and LateUpdate returns early.
    collected_ = true;
    camera_ = GameObject::Find("Main Camera");
    if (GameObject* rig = GameObject::Find("CameraRig")) rig_ = rig->GetComponent<CamFollow>();
    GameObject* track = GameObject::Find("Track");
    Transform* obstacles = track ? track->transform()->Find("Obstacles") : nullptr;
    if (!obstacles) return;
    for (MeshRenderer* r : obstacles->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) parts_.push_back({r});
}

// Asked anew each frame, because the car the rig follows can change; without a rig or its player
// the car is found by name.
GameObject* Cutaway::Followed() const {
    if (CamFollow* rig = rig_.get(); rig && rig->player) return rig->player.get();
    return GameObject::Find("PlayerCar");
}

void Cutaway::LateUpdate() {
    // The track is in place once the race has been built.
    if (!collected_) Collect();
    GameObject* camera = camera_.get();
    GameObject* car = Followed();
    if (!camera || !car || parts_.empty()) return;
    const Vector3 eye = camera->transform()->position();
    const auto* body = car->GetComponent<BoxCollider>();
    const Vector3 middle = car->transform()->TransformPoint(body ? body->center : Vector3::zero());
    const Vector3 forward = car->transform()->forward();
    const float now = Time::time();
    for (Part& p : parts_) {
        MeshRenderer* r = p.renderer.get();
        if (!r) continue;
        Box box;
        // The order matters: box is filled only when Bounds succeeds, and InTheWay reads it. A
        // part that goes inactive while hidden counts as clear, so its renderer is still switched
        // back on after the hold.
        const bool inWay = r->gameObject()->activeInHierarchy() && Bounds(*r, box) && InTheWay(eye, middle, forward, box);
        if (inWay) {
            // Only renderers drawn until now are ours to switch back on.
            if (p.lastInWay < 0 && !r->enabled()) continue;
            r->SetEnabled(false);
            // Renewed on each frame in the way, so the hold runs from the last of them: last in
            // the way at 10.0 s with a hold of 0.25 s, the part returns on the first frame from
            // 10.25 s.
            p.lastInWay = now;
        } else if (p.lastInWay >= 0 && now - p.lastInWay >= holdSeconds) {
            r->SetEnabled(true);
            p.lastInWay = -1;
        }
    }
}

// Parts that are already clear but still within their hold count as hidden too.
int Cutaway::hidden() const {
    int n = 0;
    for (const Part& p : parts_) n += p.lastInWay >= 0;
    return n;
}
