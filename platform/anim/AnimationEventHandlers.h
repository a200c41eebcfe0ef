#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Behaviour.h"

class GameObject;

// Named handlers that animation events call. A behaviour type lists its handlers once,
// next to its component registration:
//   REGISTER_ANIMATION_EVENT(BuarrierAnimator, BeiZhuangFei1);
// A handler is a public member taking nothing, an int, a float, a std::string or the
// AnimationEvent. The name is the member's name; subclasses inherit their bases' handlers.
class AnimationEventHandlers {
public:
    using Call = std::function<bool(Behaviour*, const AnimationEvent&)>;  // false: not that type

    template <class T, class Method>
    static bool Register(std::string name, Method method) {
        static_assert(std::is_base_of_v<Behaviour, T>, "animation event handlers live on behaviours");
        Add(std::move(name), typeid(T), [method](Behaviour* b, const AnimationEvent& e) {
            T* self = dynamic_cast<T*>(b);
            if (!self) return false;
            if constexpr (std::is_invocable_v<Method, T*>) (self->*method)();
            else if constexpr (std::is_invocable_v<Method, T*, const AnimationEvent&>) (self->*method)(e);
            else if constexpr (std::is_invocable_v<Method, T*, const std::string&>) (self->*method)(e.stringParameter);
            else if constexpr (std::is_invocable_v<Method, T*, int>) CallNumber(self, method, e);
            else static_assert(sizeof(T) == 0, "handler must take nothing, int, float, std::string or AnimationEvent");
            return true;
        });
        return true;
    }

    // Calls the handler named by the event on every behaviour of `target` that has one
    // (disabled behaviours too, like other engine messages). False when none had it.
    static bool Dispatch(GameObject* target, const AnimationEvent& event);
    static bool Has(std::string_view name);

private:
    template <class T, class Method>
    static void CallNumber(T* self, Method method, const AnimationEvent& e) {
        using Arg = typename ArgOf<Method>::type;
        if constexpr (std::is_same_v<Arg, int>) (self->*method)(e.intParameter);
        else (self->*method)(e.floatParameter);
    }
    template <class M> struct ArgOf;
    template <class C, class A> struct ArgOf<void (C::*)(A)> { using type = std::remove_cvref_t<A>; };
    template <class C, class A> struct ArgOf<void (C::*)(A) const> { using type = std::remove_cvref_t<A>; };

    static void Add(std::string name, const std::type_info& owner, Call call);
};

#define REGISTER_ANIMATION_EVENT(Type, Method)                                        \
    static const bool LINERACER_ANIM_CONCAT(kAnimationEvent_, __LINE__) =              \
        ::AnimationEventHandlers::Register<Type>(#Method, &Type::Method)
#define LINERACER_ANIM_CONCAT_INNER(a, b) a##b
#define LINERACER_ANIM_CONCAT(a, b) LINERACER_ANIM_CONCAT_INNER(a, b)
