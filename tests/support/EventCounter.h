#pragma once
#include "core/EventCenter.h"

// Counts the broadcasts of one game event while it lives, with the last payload.
struct EventCounter {
    explicit EventCounter(EventTypeGame type) : type(type) { EventCenter::AddListener(type, this, &EventCounter::On); }
    ~EventCounter() { EventCenter::RemoveListener(type, this, &EventCounter::On); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
    void On(EventPayload p) {
        ++count;
        last = p;
    }
    EventTypeGame type;
    int count = 0;
    EventPayload last;
};
