/*
 * Keeps the handlers of each event in a list and calls them directly from Broadcast(), working on
 * a copy and checking each subscriber just before its call.
 */
#include "core/EventCenter.h"

#include "core/SingletonResets.h"

void EventCenter::AddListener(EventTypeGame eventType, const EventHandler& handler) {
    // Entries stay even when their list empties, so this registers the reset only for the first
    // listener ever or after a clear.
    if (m_EventDict.empty()) SingletonResets::Add([] { m_EventDict.clear(); });
    m_EventDict[eventType].push_back(handler);
}

void EventCenter::RemoveListener(EventTypeGame eventType, const EventHandler& handler) {
    auto entry = m_EventDict.find(eventType);
    if (entry == m_EventDict.end()) return;
    std::vector<EventHandler>& list = entry->second;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it == handler) {
            // The next reverse iterator's base() points at the matched element itself: removing A
            // from A, B, A leaves A, B.
            list.erase(std::next(it).base());
            return;
        }
    }
}

void EventCenter::Broadcast(EventTypeGame eventType, EventPayload payload) {
    auto entry = m_EventDict.find(eventType);
    if (entry == m_EventDict.end() || entry->second.empty()) return;
    // A copy, so handlers may add and remove freely while this broadcast runs.
    const std::vector<EventHandler> snapshot = entry->second;
    // A handler removed during this broadcast still runs if its subscriber exists; one whose
    // engine object an earlier handler destroyed is skipped.
    for (const EventHandler& handler : snapshot)
        if (handler.alive()) handler.Invoke(payload);
}
