#pragma once
#include "platform/core/Assert.h"
#include "platform/core/Object.h"

// Weak handle to an engine object: reads as null once its target has been destroyed.
// Use it for every field that points at a game object or component.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U>
    Ref(const Ref<U>& other) { Reset(other.get()); }

    Ref& operator=(T* target) { Reset(target); return *this; }
    Ref& operator=(std::nullptr_t) { Reset(nullptr); return *this; }

    T* get() const { return Object::Resolve(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const {
        T* target = get();
        LR_ASSERT(target, "a Ref is dereferenced while its object is gone or was never set");
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    void Reset(T* target) {
        ptr_ = target;
        id_ = target ? static_cast<const Object*>(target)->id() : ObjectId{};
    }
    T* ptr_ = nullptr;
    ObjectId id_{};
};
