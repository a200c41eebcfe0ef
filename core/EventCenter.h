#pragma once
#include <map>
#include <vector>

#include "core/EventHandler.h"
#include "core/EventTypeGame.h"

// The process-wide event bus. Handlers run synchronously, in the order they were added;
// the bus outlives every scene, so subscribers remove their handlers when they go.
// Main thread only.
class EventCenter {
public:
    // One entry per event that ever had a handler; entries are never removed.
    static inline std::map<EventTypeGame, std::vector<EventHandler>> m_EventDict;

    // Appends without a duplicate check: a handler added twice runs twice.
    static void AddListener(EventTypeGame eventType, const EventHandler& handler);
    // Removes the last handler equal to the given one; nothing when there is none.
    static void RemoveListener(EventTypeGame eventType, const EventHandler& handler);
    // Runs the handlers as the list stood when the broadcast began: changes made by a
    // handler apply to later broadcasts.
    static void Broadcast(EventTypeGame eventType, EventPayload payload = std::nullopt);

    template <class T, class U>
    static void AddListener(EventTypeGame eventType, T* subscriber, void (U::*operation)(EventPayload)) {
        AddListener(eventType, EventHandler(subscriber, operation));
    }
    template <class T, class U>
    static void RemoveListener(EventTypeGame eventType, T* subscriber, void (U::*operation)(EventPayload)) {
        RemoveListener(eventType, EventHandler(subscriber, operation));
    }
};
