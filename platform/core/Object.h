#pragma once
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

    // Resolves an id made by a live object; nullptr once that object is gone.
    static Object* Resolve(ObjectId id);

    // Deferred destruction: takes effect at the end of the frame (or after `delay` seconds
    // of scaled time). Destroying a game object destroys its children; null is ignored.
    static void Destroy(Object* obj, float delay = 0.0f);
    // Deep clone of a live object (with children and components) or of a template.
    // References inside the source tree point into the clone.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    static GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);

private:
    friend class Scene;
    ObjectId id_;
    bool destroyPending_ = false;
};
