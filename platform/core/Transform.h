#pragma once
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

// Position, rotation and scale of a game object, and its place in the hierarchy.
// Every game object has exactly one, created with it. World values are derived from the
// parent chain on demand (and cached until something above changes).
class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }
    // Goes up on every set of the local position, rotation or scale (even to the same
    // value), so a watcher can skip unchanged transforms without comparing values.
    uint32_t localChangeCount() const { return localChangeCount_; }
    // A watched transform tells its parent when its local pose is set, so an owner of
    // points (a line) learns of a move without polling every child. Cleared on reparent.
    void SetWatchedByParent(bool watched) { watchedByParent_ = watched; }
    // Goes up when a child comes, goes or changes place, and when a watched child's local
    // position, rotation or scale is set.
    uint32_t childChangeCount() const { return childChangeCount_; }
    // Goes up whenever the world pose may have changed (this transform or one above it was
    // set or reparented) after it was last read, so a follower of many mostly still
    // transforms compares one number instead of the poses.
    uint32_t worldChangeCount() const { return worldChangeCount_; }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 eulerDeg) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDeg)); }
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::up());

    // Column-major 4x4 local-to-world matrix.
    const float* localToWorldMatrix() const;

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Keeps the world pose unless worldPositionStays is false (then the local values stay).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform* ancestor) const;
    // Goes up whenever any transform gets a new parent: lets a cache of parent chains
    // skip walking them while nothing was reparented.
    static uint32_t reparentCount() { return reparentCount_.load(std::memory_order_relaxed); }
    // Goes up whenever any transform's local scale is set: a cache of derived scales can
    // skip checking them while neither this nor reparentCount() moved.
    static uint32_t scaleChangeCount() { return scaleChangeCount_.load(std::memory_order_relaxed); }
    // Path of names below this transform ("A/B/C"), inactive children included.
    Transform* Find(std::string_view path) const;
    // Name path from the root, for diagnostics.
    std::string HierarchyPath() const;

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void UpdateWorld() const;
    // The matrix only for those who ask (the renderer): most world reads want the parts.
    void UpdateMatrix() const;
    void LocalChanged() {
        ++localChangeCount_;
        if (watchedByParent_ && parent_) ++parent_->childChangeCount_;
        MarkDirty();
    }

    uint32_t localChangeCount_ = 0;  // first: shares a cache line with the object id
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t childChangeCount_ = 0;
    uint32_t worldChangeCount_ = 0;
    bool watchedByParent_ = false;
    static inline std::atomic<uint32_t> reparentCount_{0};
    static inline std::atomic<uint32_t> scaleChangeCount_{0};

    mutable bool worldDirty_ = true;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_{1, 1, 1};
    mutable bool matrixDirty_ = true;
    mutable float matrix_[16]{};
};
