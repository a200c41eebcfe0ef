/*
 * Registers each engine object in a process-wide slot table for its lifetime, and starts deferred
 * destruction and cloning. Construction takes a slot and destruction gives it back under a new
 * generation, so an old id stops matching even once the slot is reused. Destroy and Instantiate
 * pick the scene concerned and leave the work to Scene and SceneLoader.
 */
#include "platform/core/Object.h"

#include <algorithm>
#include <vector>

namespace {

// Engine objects live on the main thread only, so the table needs no lock.
struct SlotTable {
    std::vector<ObjectSlot> slots{ObjectSlot{}};  // slot 0 stays empty: a default id never resolves
    std::vector<uint32_t> freeList;

    ObjectId Acquire(Object* obj) {
        uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back({});
        }
        slots[index].object = obj;
        return {index, slots[index].generation};
    }
    void Release(ObjectId id) {
        ObjectSlot& s = slots[id.index];
        s.object = nullptr;
        // Raised before the slot can be handed out again: if the object with id {5, 1} dies, the
        // next one in that slot is {5, 2}, and {5, 1} resolves to nullptr.
        ++s.generation;
        freeList.push_back(id.index);
    }
};

SlotTable& Table() {
    // Built on first use, so the table exists whenever the first object is constructed.
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() : id_(Table().Acquire(this)) {
    // Slots move only when one is added, which is only here.
    slots_ = Table().slots.data();
    // Resolve reads these copies, so both must be taken after Acquire, which may have moved the
    // storage. Release edits a slot in place and needs no refresh.
    slotCount_ = static_cast<uint32_t>(Table().slots.size());
}

Object::~Object() { Table().Release(id_); }


#include "platform/core/Assert.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    Scene* scene = nullptr;
    if (auto* go = dynamic_cast<GameObject*>(obj)) scene = go->scene();
    else if (auto* c = dynamic_cast<Component*>(obj)) {
        LR_ASSERT(c->gameObject(), "a component is destroyed after it was taken off its object");
        if (!c->gameObject()) return;
        scene = c->gameObject()->scene();
    }
    Engine* e = Engine::Current();
    if (!scene || !e) return;
    // The request carries a point on the engine clock: at time 10 a delay of 2 asks for 12. A
    // negative delay counts as none.
    scene->RequestDestroy(obj, e->clock().time + std::max(0.0f, delay));
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
    Engine* e = Engine::Current();
    if (!original || !e) {
        Debug::LogError("Instantiate: the object to clone is missing");
        return nullptr;
    }
    // A clone under a parent must join the parent's scene, which need not be the engine's current
    // one.
    Scene& scene = parent ? *parent->gameObject()->scene() : e->scene();
    return SceneLoader::Clone(*original, scene, parent);
}

GameObject* Object::Instantiate(const Prefab* prefab, Transform* parent) {
    Engine* e = Engine::Current();
    if (!prefab || !e) {
        Debug::LogError("Instantiate: the template is missing");
        return nullptr;
    }
    Scene& scene = parent ? *parent->gameObject()->scene() : e->scene();
    return SceneLoader::Instantiate(*prefab, scene, parent);
}
