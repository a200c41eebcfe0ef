/*
 * Keeps each transform's local pose and works out its world pose on demand. A local setter marks
 * the transform and everything below it dirty; a world getter then pulls fresh values down the
 * parent chain and caches them, with the matrix cached a step later under its own flag. The world
 * setters convert their input into the parent's space and end in the local setters, so the
 * counters move on either path. The dirty walk may stop at a transform already dirty, because a
 * world read cleans the parent before the child.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

void Transform::SetLocalPosition(Vector3 p) { localPosition_ = p; LocalChanged(); }
// Stored at unit length: the rotation terms in UpdateMatrix hold only for unit quaternions.
void Transform::SetLocalRotation(Quaternion q) { localRotation_ = q.normalized(); LocalChanged(); }
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    // Relaxed order is enough for a bare counter that publishes no other data.
    scaleChangeCount_.fetch_add(1, std::memory_order_relaxed);
    LocalChanged();
}

void Transform::MarkDirty() {
    if (worldDirty_) return;  // children of a dirty transform are dirty already
    worldDirty_ = true;
    ++worldChangeCount_;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    if (parent_) {
        // The parent goes first, since the lines below read its cached fields directly. With the
        // parent at x 10, unrotated and scaled by 2, a local x of 3 gives 10 + 2 * 3 = 16.
        parent_->UpdateWorld();
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    worldDirty_ = false;
    matrixDirty_ = true;
}

void Transform::UpdateMatrix() const {
    UpdateWorld();
    // Tested after UpdateWorld, which raises this flag whenever it recomputes the pose.
    if (!matrixDirty_) return;
    // Column-major T * R * S.
    const Quaternion& q = worldRotation_;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float* m = matrix_;
    m[0] = (1 - 2 * (yy + zz)) * worldScale_.x; m[1] = 2 * (xy + wz) * worldScale_.x; m[2] = 2 * (xz - wy) * worldScale_.x; m[3] = 0;
    m[4] = 2 * (xy - wz) * worldScale_.y; m[5] = (1 - 2 * (xx + zz)) * worldScale_.y; m[6] = 2 * (yz + wx) * worldScale_.y; m[7] = 0;
    m[8] = 2 * (xz + wy) * worldScale_.z; m[9] = 2 * (yz - wx) * worldScale_.z; m[10] = (1 - 2 * (xx + yy)) * worldScale_.z; m[11] = 0;
    m[12] = worldPosition_.x; m[13] = worldPosition_.y; m[14] = worldPosition_.z; m[15] = 1;
    matrixDirty_ = false;
}

Vector3 Transform::position() const { UpdateWorld(); return worldPosition_; }
Quaternion Transform::rotation() const { UpdateWorld(); return worldRotation_; }
Vector3 Transform::lossyScale() const { UpdateWorld(); return worldScale_; }
const float* Transform::localToWorldMatrix() const { UpdateMatrix(); return matrix_; }

// A zero divisor gives 0 instead of infinity or NaN, so a parent flattened on one axis still
// yields a finite local value.
static Vector3 SafeDivide(Vector3 a, Vector3 b) {
    auto d = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

void Transform::SetPosition(Vector3 p) {
    if (parent_) {
        // Undoes the steps of UpdateWorld in reverse: subtract, unrotate, divide by scale. With
        // the parent at x 10 and scale 2, world x 16 gives (16 - 10) / 2 = 3.
        Vector3 local = Quaternion::Inverse(parent_->rotation()) * (p - parent_->position());
        SetLocalPosition(SafeDivide(local, parent_->lossyScale()));
    } else {
        SetLocalPosition(p);
    }
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    UpdateWorld();
    return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    UpdateWorld();
    return SafeDivide(Quaternion::Inverse(worldRotation_) * (world - worldPosition_), worldScale_);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    Vector3 dir = worldTarget - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform child out of bounds: " + std::to_string(index) + " of " + HierarchyPath());
        return nullptr;
    }
    return children_[index];
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // parenting to itself. A null ancestor gives false.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("SetParent refused: " + newParent->HierarchyPath() + " is below " + HierarchyPath());
        return;
    }
    GameObject* go = gameObject();
    Scene* scene = go->scene();
    bool wasActive = go->activeInHierarchy();
    // World values have to be read before the links change; afterwards the getters would answer
    // for the new parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();

    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
        ++parent_->childChangeCount_;
    } else {
        scene->RemoveRoot(this);
    }
    parent_ = newParent;
    watchedByParent_ = false;
    reparentCount_.fetch_add(1, std::memory_order_relaxed);
    if (parent_) {
        parent_->children_.push_back(this);
        ++parent_->childChangeCount_;
    }
    else scene->AddRoot(this);
    // With the flag still set MarkDirty would return at once, leaving clean children with stale
    // world poses and the change count unmoved.
    worldDirty_ = false;
    MarkDirty();

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        SetLocalScale(SafeDivide(ws, ps));
    }
    bool nowActive = go->activeInHierarchy();
    if (wasActive != nowActive) {
        if (nowActive) scene->ActivateSubtree(go);
        else scene->DeactivateSubtree(go);
    }
}

int Transform::GetSiblingIndex() const {
    const auto& sib = parent_ ? parent_->children_ : gameObject()->scene()->roots();
    auto it = std::find(sib.begin(), sib.end(), this);
    return static_cast<int>(it - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        Scene* s = gameObject()->scene();
        s->RemoveRoot(this);
        s->AddRoot(this, index);
        return;
    }
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    ++parent_->childChangeCount_;
    // Clamped after the removal, when size() counts the other siblings: among four children the
    // huge index of SetAsLastSibling becomes 3, the end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    // The first child of a matching name wins, with no backtracking: if two children are called A,
    // "A/B" looks only below the first. An empty path returns this transform.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

std::string Transform::HierarchyPath() const {
    std::string path = gameObject()->name;
    for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject()->name + "/" + path;
    return path;
}
