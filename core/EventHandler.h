#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "platform/core/Object.h"

// What a bus event carries: nothing, or a 32-bit integer for the few events that need one.
using EventPayload = std::optional<int32_t>;

// One bus subscription: a subscriber and one of its member operations. Two handlers are
// equal when both match, so a subscriber removes its handler by building it anew and keeps
// no token. A subscriber that is an engine object is tracked by its id: the bus never
// calls into one that has been destroyed, and a stale entry never matches a newcomer at
// the same address.
class EventHandler {
public:
    template <class T, class U>
        requires std::is_base_of_v<U, T>
    EventHandler(T* subscriber, void (U::*operation)(EventPayload)) {
        static_assert(sizeof(operation) <= sizeof(operation_), "member pointer too large for EventHandler");
        U* target = subscriber;
        subscriber_ = target;
        if constexpr (std::is_base_of_v<Object, T>) {
            if (subscriber) objectId_ = static_cast<const Object*>(subscriber)->id();
        }
        std::memcpy(operation_, &operation, sizeof(operation));
        call_ = &CallAs<U>;
    }

    bool operator==(const EventHandler& other) const {
        return subscriber_ == other.subscriber_ && call_ == other.call_ && objectId_ == other.objectId_ &&
               std::memcmp(operation_, other.operation_, sizeof(operation_)) == 0;
    }

    // False once an engine-object subscriber is gone.
    bool alive() const { return subscriber_ && (objectId_ == ObjectId{} || Object::Resolve(objectId_)); }

    void Invoke(const EventPayload& payload) const { call_(subscriber_, operation_, payload); }

private:
    template <class U>
    static void CallAs(void* subscriber, const unsigned char* bytes, const EventPayload& payload) {
        void (U::*operation)(EventPayload);
        std::memcpy(&operation, bytes, sizeof(operation));
        (static_cast<U*>(subscriber)->*operation)(payload);
    }

    void* subscriber_ = nullptr;
    ObjectId objectId_{};
    alignas(void*) unsigned char operation_[2 * sizeof(void*)] = {};
    void (*call_)(void*, const unsigned char*, const EventPayload&) = nullptr;
};
