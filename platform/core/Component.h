#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"

class GameObject;
class Transform;
struct ComponentType;

// A part of a game object. Components are created only through GameObject::AddComponent
// (or by the scene loader) and owned by their object.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Registered type of this component (null for unregistered internal types).
    const ComponentType* type() const { return type_; }
    // Creation order across the whole engine; the update order of behaviours.
    uint64_t creationOrder() const { return creationOrder_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    uint64_t creationOrder_ = 0;
};
