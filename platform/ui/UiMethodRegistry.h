#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

// The value an event hands to a method bound in a panel file: nothing, or one of these.
using UiArg = std::variant<std::monostate, int, float, bool, std::string>;

// Component methods that panel files may bind to widget events by name ("UIManager.
// OnClickHome"). Register them next to the class with REGISTER_UI_METHOD; a method takes
// nothing or one int, float, bool or string.
class UiMethodRegistry {
public:
    enum class Param { None, Int, Float, Bool, String };
    struct Method {
        std::type_index type = typeid(void);
        std::string name;
        Param param = Param::None;
        std::function<Component*(GameObject*)> find;
        std::function<void(Component*, const UiArg&)> call;
    };

    template <class T> static bool Register(const char* name, void (T::*m)()) {
        return Add<T>(name, Param::None, [m](T* c, const UiArg&) { (c->*m)(); });
    }
    template <class T> static bool Register(const char* name, void (T::*m)(int)) {
        return Add<T>(name, Param::Int, [m](T* c, const UiArg& a) { (c->*m)(std::get<int>(a)); });
    }
    template <class T> static bool Register(const char* name, void (T::*m)(float)) {
        return Add<T>(name, Param::Float, [m](T* c, const UiArg& a) { (c->*m)(std::get<float>(a)); });
    }
    template <class T> static bool Register(const char* name, void (T::*m)(bool)) {
        return Add<T>(name, Param::Bool, [m](T* c, const UiArg& a) { (c->*m)(std::get<bool>(a)); });
    }
    template <class T> static bool Register(const char* name, void (T::*m)(std::string)) {
        return Add<T>(name, Param::String, [m](T* c, const UiArg& a) { (c->*m)(std::get<std::string>(a)); });
    }
    template <class T> static bool Register(const char* name, void (T::*m)(const std::string&)) {
        return Add<T>(name, Param::String, [m](T* c, const UiArg& a) { (c->*m)(std::get<std::string>(a)); });
    }

    // By "Type.Method" (type = registered component name) or by bare method name.
    static const Method* Find(std::string_view qualified);
    // Calls the method on the target's component; the argument is converted to the
    // method's parameter (number to number, anything to nothing). False, with one log
    // line, when it cannot.
    static bool Call(GameObject* target, std::string_view qualified, const UiArg& arg);

private:
    template <class T, class F>
    static bool Add(const char* name, Param p, F f) {
        Method m;
        m.type = typeid(T);
        m.name = name;
        m.param = p;
        m.find = [](GameObject* go) -> Component* { return go->GetComponent<T>(); };
        m.call = [f](Component* c, const UiArg& a) { f(static_cast<T*>(c), a); };
        Methods().push_back(std::move(m));
        return true;
    }
    static std::vector<Method>& Methods();
};

// REGISTER_UI_METHOD(UIManager, OnClickHome) at global scope in the class's .cpp.
#define REGISTER_UI_METHOD(Type, MethodName)                                       \
    static const bool LINERACER_CONCAT(kUiMethodRegistered_, __LINE__) =           \
        ::UiMethodRegistry::Register<Type>(#MethodName, &Type::MethodName);
