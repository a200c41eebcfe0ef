/*
 * Creates game objects, attaches components to them, and turns changes of the active flag into
 * activation or deactivation of a whole subtree. Creation goes through a Scene, while the static
 * lookups ask the current engine's scene and give null or an empty list when there is none.
 * Transforms and other components draw their numbers from one counter shared by the whole process,
 * so the later one has the higher number whichever object it sits on.
 */
#include "platform/core/GameObject.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace {
uint64_t g_creationCounter = 0;
}

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {
    auto t = std::unique_ptr<Transform>(new Transform());
    transform_ = t.get();
    t->gameObject_ = this;
    t->creationOrder_ = ++g_creationCounter;
    components_.push_back(std::move(t));
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine* e = Engine::Current();
    if (!e) {
        Debug::LogError("GameObject::Create called without an engine");
        return nullptr;
    }
    // A parent decides the scene, even if the engine's current one is another. Without a parent
    // the engine must already hold a scene, since scene() dereferences it.
    Scene& s = parent ? *parent->gameObject()->scene() : e->scene();
    return s.CreateGameObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view n) {
    Engine* e = Engine::Current();
    return e && e->hasScene() ? e->scene().Find(n) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    Engine* e = Engine::Current();
    if (!e || !e->hasScene()) return nullptr;
    auto found = e->scene().FindWithTag(t, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    Engine* e = Engine::Current();
    if (!e || !e->hasScene()) return {};
    return e->scene().FindWithTag(t, false);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetLayerRecursively(int value) {
    layer = value;
    for (Transform* child : transform_->children()) child->gameObject()->SetLayerRecursively(value);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    bool was = activeInHierarchy();
    activeSelf_ = value;
    bool now = activeInHierarchy();
    // Under an inactive parent both readings are false, so only the flag changes and the scene is
    // not told.
    if (was == now) return;
    if (now) scene_->ActivateSubtree(this);
    else scene_->DeactivateSubtree(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, const ComponentType* type, uint8_t tickMask) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->type_ = type;
    raw->creationOrder_ = ++g_creationCounter;
    components_.push_back(std::move(c));
    if (auto* b = Behaviour::Of(raw)) {
        b->tickMask_ = tickMask;
        // Comes last, so the behaviour is already in components_ with its type and tick mask set
        // when it wakes. While the scene is building, or below an inactive ancestor, nothing is
        // woken here.
        if (!scene_->building() && activeInHierarchy()) scene_->AwakeAndEnable(b);
    }
    return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) {
        Debug::LogError("AddComponent: unknown component type \"" + std::string(typeName) + "\" on " + transform_->HierarchyPath());
        return nullptr;
    }
    return Attach(type->create(), type, type->tickMask);
}

const ComponentType* FindComponentTypeFor(const std::type_info& t) { return ComponentRegistry::Find(std::type_index(t)); }
