/*
 * Finds registered component methods by name and calls them on a game object for UI events. Call
 * looks up the method, finds the component on the target, converts the argument to the parameter
 * type and only then runs the method. A failure at one of these steps returns false without
 * calling anything.
 */
#include "platform/ui/UiMethodRegistry.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Transform.h"

// A function-local static, because registrations run during static initialisation of other source
// files, in no fixed order; the list is built at the first use.
std::vector<UiMethodRegistry::Method>& UiMethodRegistry::Methods() {
    static std::vector<Method> methods;
    return methods;
}

// Splits at the last dot: "UIManager.OnClickHome" gives type "UIManager" and name "OnClickHome".
// Without a type, the first method registered under that name wins. The pointer goes into the
// list, so a later registration may invalidate it.
const UiMethodRegistry::Method* UiMethodRegistry::Find(std::string_view qualified) {
    size_t dot = qualified.rfind('.');
    std::string_view type = dot == std::string_view::npos ? std::string_view{} : qualified.substr(0, dot);
    std::string_view name = dot == std::string_view::npos ? qualified : qualified.substr(dot + 1);
    for (const Method& m : Methods()) {
        if (m.name != name) continue;
        if (type.empty()) return &m;
        const ComponentType* ct = ComponentRegistry::Find(m.type);
        if (ct && ct->name == type) return &m;
    }
    return nullptr;
}

namespace {

// On success the output holds exactly the alternative the registered wrapper fetches with
// std::get, which would throw on another one.
bool Convert(const UiArg& in, UiMethodRegistry::Param p, UiArg& out) {
    using P = UiMethodRegistry::Param;
    switch (p) {
        case P::None: out = std::monostate{}; return true;
        case P::Int:
            if (auto* i = std::get_if<int>(&in)) return out = *i, true;
            // Rounds to nearest with halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
            if (auto* f = std::get_if<float>(&in)) return out = static_cast<int>(std::lround(*f)), true;
            if (auto* b = std::get_if<bool>(&in)) return out = *b ? 1 : 0, true;
            return false;
        case P::Float:
            if (auto* f = std::get_if<float>(&in)) return out = *f, true;
            if (auto* i = std::get_if<int>(&in)) return out = static_cast<float>(*i), true;
            return false;
        case P::Bool:
            if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
            if (auto* i = std::get_if<int>(&in)) return out = *i != 0, true;
            return false;
        case P::String:
            if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
            return false;
    }
    return false;
}

}  // namespace

bool UiMethodRegistry::Call(GameObject* target, std::string_view qualified, const UiArg& arg) {
    if (!target) return false;
    const Method* m = Find(qualified);
    if (!m) {
        Debug::LogError("UI event: no method named " + std::string(qualified));
        return false;
    }
    // The find and call functions were made for the same component type, so the cast inside call
    // fits what find returns.
    Component* c = m->find(target);
    if (!c) {
        Debug::LogError("UI event: " + target->transform()->HierarchyPath() + " has no component with " +
                        std::string(qualified));
        return false;
    }
    UiArg converted;
    if (!Convert(arg, m->param, converted)) {
        Debug::LogError("UI event: " + std::string(qualified) + " cannot take the event's value");
        return false;
    }
    m->call(c, converted);
    return true;
}
