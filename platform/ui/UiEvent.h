#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiMethodRegistry.h"

// A method bound to an event in a panel file: the target object (path inside the file),
// "Type.Method", and an optional fixed argument; without one the event's value is passed.
struct PersistentCall {
    Ref<GameObject> target;
    std::string method;
    bool hasArgument = false;
    UiArg argument;
};

// A widget event (a click, a new value). Code adds listeners: functions, or members of a
// component held weakly (skipped once it is destroyed). Panel files add persistent calls.
// Listeners added while the event runs wait for the next one; removed ones stop at once.
template <class... Args>
class UiEvent {
public:
    using Fn = std::function<void(Args...)>;
    std::vector<PersistentCall> persistentCalls;

    int AddListener(Fn fn) {
        listeners_.push_back({nextId_, std::move(fn), {}, {}, false, false});
        return nextId_++;
    }
    template <class T>
    int AddListener(T* owner, void (T::*method)(Args...)) {
        Ref<T> weak(owner);
        int id = AddListener([weak, method](Args... a) {
            if (T* t = weak.get()) (t->*method)(a...);
        });
        listeners_.back().owner = static_cast<const Object*>(owner)->id();
        listeners_.back().key = KeyOf(method);
        listeners_.back().member = true;
        return id;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.id == id) l.dead = true;
        Compact();
    }
    template <class T>
    void RemoveListener(T* owner, void (T::*method)(Args...)) {
        ObjectId oid = static_cast<const Object*>(owner)->id();
        auto key = KeyOf(method);
        for (auto& l : listeners_)
            if (l.member && l.owner == oid && l.key == key) l.dead = true;
        Compact();
    }
    // Removes the listeners added in code; persistent calls stay.
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.dead = true;
        Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (const auto& l : listeners_) n += l.dead ? 0 : 1;
        return n + static_cast<int>(persistentCalls.size());
    }

    void Invoke(Args... args) {
        // Persistent calls copied first: a call may rebuild the panel that owns this event.
        std::vector<PersistentCall> calls = persistentCalls;
        UiArg value = ToArg(args...);
        for (const PersistentCall& c : calls)
            if (GameObject* go = c.target.get()) UiMethodRegistry::Call(go, c.method, c.hasArgument ? c.argument : value);
        ++invoking_;
        size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
            if (listeners_[i].dead) continue;
            Fn fn = listeners_[i].fn;  // the listener may remove itself
            fn(args...);
        }
        --invoking_;
        Compact();
    }

private:
    using Key = std::array<unsigned char, 16>;
    struct Listener {
        int id;
        Fn fn;
        ObjectId owner;
        Key key;
        bool member;
        bool dead;
    };
    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= 16, "member pointer too large");
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    static UiArg ToArg() { return std::monostate{}; }
    template <class A>
    static UiArg ToArg(const A& a) {
        using D = std::decay_t<A>;
        if constexpr (std::is_same_v<D, int> || std::is_same_v<D, float> || std::is_same_v<D, bool> ||
                      std::is_same_v<D, std::string>)
            return UiArg(a);
        else
            return std::monostate{};
    }
    template <class A, class B, class... Rest>
    static UiArg ToArg(const A&, const B&, const Rest&...) { return std::monostate{}; }
    void Compact() {
        if (invoking_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.dead; });
    }

    std::vector<Listener> listeners_;
    int nextId_ = 1;
    int invoking_ = 0;
};

namespace ui_event_detail {
bool ReadCalls(std::vector<PersistentCall>& out, const JsonValue& v, FieldReader& r);
void CopyCalls(const std::vector<PersistentCall>& src, std::vector<PersistentCall>& dst, const CloneMap& map);
}  // namespace ui_event_detail

// Panel files: "onClick": [{"target": "Canvas", "method": "UIManager.OnClickHome"},
// {"target": "Stars", "method": "PanelAppraise.OnClickStar", "arg": 2}].
template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
    static bool Read(UiEvent<Args...>& out, const JsonValue& v, FieldReader& r) {
        return ui_event_detail::ReadCalls(out.persistentCalls, v, r);
    }
    static void Copy(const UiEvent<Args...>& s, UiEvent<Args...>& d, const CloneMap& m) {
        ui_event_detail::CopyCalls(s.persistentCalls, d.persistentCalls, m);
    }
};
