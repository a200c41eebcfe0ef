#pragma once
#include <atomic>
#include <cstdint>
#include <string>

class GameObject;
class Transform;
class Prefab;

// Identity of an engine object: a slot index plus the slot's generation. A slot's
// generation changes when its object dies, so stale ids never resolve.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object;
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Base of everything the scene owns (game objects and components). Objects register in a
// process-wide slot table so weak handles can tell whether their target still exists.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // True from Destroy() until the object is really gone at the end of the frame.
    bool isDestroyPending() const { return destroyPending_; }
    // Goes up whenever some object becomes destroy-pending: lets a watcher skip looking
    // for pending objects while none was marked.
    static uint32_t destroyPendingCount() { return destroyPendingCount_.load(std::memory_order_relaxed); }

    // Resolves an id made by a live object; nullptr once that object is gone. Inline:
    // every weak handle asks it at every use.
    static Object* Resolve(ObjectId id) {
        if (id.index == 0 || id.index >= slotCount_) return nullptr;
        const ObjectSlot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }

    // Deferred destruction: takes effect at the end of the frame (or after `delay` seconds
    // of scaled time). Destroying a game object destroys its children; null is ignored.
    static void Destroy(Object* obj, float delay = 0.0f);
    // Deep clone of a live object (with children and components) or of a template.
    // References inside the source tree point into the clone.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    static GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);

private:
    friend class Scene;
    void MarkDestroyPending() {
        destroyPending_ = true;
        destroyPendingCount_.fetch_add(1, std::memory_order_relaxed);
    }
    ObjectId id_;
    bool destroyPending_ = false;
    static inline std::atomic<uint32_t> destroyPendingCount_{0};
    // The slot table's storage as it stands after the last object came (see Object.cpp).
    static inline const ObjectSlot* slots_ = nullptr;
    static inline uint32_t slotCount_ = 0;
};
