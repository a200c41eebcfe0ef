#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class Scene;
struct ComponentType;

// An object of the scene: a name, a tag, an active flag, a transform and components.
// The scene owns every game object; the object owns its components.
class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    // 0..31; cameras draw the renderers whose layer bit is in their culling mask.
    int layer = 0;

    // Creates an object in the current scene (under `parent` when given).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // First active object with that name in the current scene, or null.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Activation cascades: behaviours below receive OnEnable / OnDisable as their
    // effective state changes.
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Puts this object and everything below it on `layer` (a model instantiated for a
    // camera of its own).
    void SetLayerRecursively(int layer);

    template <class T> T* AddComponent();
    // Adds a component by registered type name; null (and one log line) if unknown.
    Component* AddComponent(std::string_view typeName);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Depth-first, this object first; inactive objects skipped unless asked for.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Engine use (loader, cloner): attaches a component made by a registered factory.
    Component* Attach(std::unique_ptr<Component> c, const ComponentType* type, uint8_t tickMask);

private:
    friend class Scene;
    friend class Transform;
    friend class SceneLoader;
    GameObject(Scene* scene, std::string name);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool doomed_ = false;  // being deleted by the current destroy batch
    std::vector<std::unique_ptr<Component>> components_;
};

const ComponentType* FindComponentTypeFor(const std::type_info& t);

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
    uint8_t mask = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) mask = Behaviour::TickMaskOf<T>();
    return static_cast<T*>(Attach(std::unique_ptr<Component>(new T()), FindComponentTypeFor(typeid(T)), mask));
}

// The component as a T, or null. A final class has no subclasses, so its exact type
// answers the question far cheaper than a cast through the class tree.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) return transform_;
    for (const auto& c : components_)
        if (auto* t = ComponentAs<T>(c.get()); t) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = ComponentAs<T>(c.get()); t) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
        if (auto* t = ComponentAs<T>(c.get()); t) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Transform* child : transform_->children()) {
        child->gameObject()->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const { return gameObject_->GetComponentsInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
