/*
 * Keeps a process-wide table from handler name to the types that registered it, and delivers an
 * animation event to an object's behaviours. Registrations fill the table while static objects are
 * initialised; Dispatch then offers the event to each behaviour in turn, and each runs at most one
 * handler.
 */
#include "platform/anim/AnimationEventHandlers.h"

#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace {

struct Entry {
    std::type_index owner;
    AnimationEventHandlers::Call call;
};

std::unordered_map<std::string, std::vector<Entry>>& Table() {
    // Function-local, so it exists for whichever source file registers first; the order between
    // files is not fixed.
    static std::unordered_map<std::string, std::vector<Entry>> table;
    return table;
}

}  // namespace

void AnimationEventHandlers::Add(std::string name, const std::type_info& owner, Call call) {
    Table()[std::move(name)].push_back({std::type_index(owner), std::move(call)});
}

bool AnimationEventHandlers::Has(std::string_view name) { return Table().count(std::string(name)) != 0; }

bool AnimationEventHandlers::Dispatch(GameObject* target, const AnimationEvent& event) {
    if (!target) return false;
    auto it = Table().find(event.functionName);
    if (it == Table().end()) return false;
    // Handlers may add or destroy components; walk a snapshot of weak handles.
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& c : target->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isDestroyPending()) receivers.emplace_back(b);
    bool handled = false;
    for (auto& r : receivers) {
        Behaviour* b = r.get();
        if (!b || b->isDestroyPending()) continue;
        // The handler registered for the exact type wins over one inherited from a base.
        const Entry* exact = nullptr;
        for (const Entry& e : it->second)
            if (e.owner == std::type_index(typeid(*b))) exact = &e;
        if (exact && exact->call(b, event)) {
            handled = true;
            continue;
        }
        // The call itself tests the type and returns false on a mismatch, so the first registered
        // type that the behaviour derives from runs and the rest are left.
        for (const Entry& e : it->second)
            if (e.call(b, event)) {
                handled = true;
                break;
            }
    }
    return handled;
}
