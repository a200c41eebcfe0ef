#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

class GameObject;
class Transform;

// What a field reader can ask of the loader while it decodes one value.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // Reports a content error for the current field (the loader adds file and object path).
    virtual void Error(const std::string& message) = 0;
    // Object reference by path from the file's root; `assign` runs once the whole tree
    // exists (with null if the path does not resolve, which is reported).
    virtual void DeferRef(const std::string& path, std::function<void(GameObject*)> assign) = 0;
    virtual Asset* LoadAsset(std::type_index type, const std::string& path) = 0;
};

// Maps objects of a cloned tree to their copies; outside objects map to themselves.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    virtual Object* Map(Object* original) const = 0;
};

// How one C++ type is read from JSON and copied in a clone. Specialise it for a record
// type of your own (see the existing specialisations for the shape).
template <class T, class Enable = void>
struct FieldCodec;

#define LINERACER_PLAIN_CODEC(T)                                              \
    template <>                                                               \
    struct FieldCodec<T> {                                                    \
        static bool Read(T& out, const JsonValue& v, FieldReader& r);         \
        static void Copy(const T& src, T& dst, const CloneMap&) { dst = src; } \
    };
LINERACER_PLAIN_CODEC(bool)
LINERACER_PLAIN_CODEC(int)
LINERACER_PLAIN_CODEC(int64_t)
LINERACER_PLAIN_CODEC(float)
LINERACER_PLAIN_CODEC(double)
LINERACER_PLAIN_CODEC(std::string)
LINERACER_PLAIN_CODEC(Vector2)
LINERACER_PLAIN_CODEC(Vector3)
LINERACER_PLAIN_CODEC(Quaternion)  // [x, y, z] Euler degrees or [x, y, z, w]
LINERACER_PLAIN_CODEC(Color)       // "#RRGGBB[AA]" or [r, g, b(, a)] in 0..1
#undef LINERACER_PLAIN_CODEC

// Enums are stored as integers.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(E& out, const JsonValue& v, FieldReader& r) {
        int i = 0;
        if (!FieldCodec<int>::Read(i, v, r)) return false;
        out = static_cast<E>(i);
        return true;
    }
    static void Copy(const E& s, E& d, const CloneMap&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(std::vector<T>& out, const JsonValue& v, FieldReader& r) {
        if (!v.isArray()) {
            r.Error(std::string("expected an array, found ") + JsonValue::TypeName(v.type()));
            return false;
        }
        out.clear();
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            if (!FieldCodec<T>::Read(out[i], v[i], r)) return false;
        return true;
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, const CloneMap& m) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(s[i], d[i], m);
    }
};

namespace codec_detail {
bool ReadPath(const JsonValue& v, FieldReader& r, std::string& path);
}  // namespace codec_detail

// Weak references to objects or components inside the same file, by path.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& out, const JsonValue& v, FieldReader& r) {
        out = nullptr;
        if (v.isNull()) return true;
        std::string path;
        if (!codec_detail::ReadPath(v, r, path)) return false;
        Ref<T>* target = &out;
        r.DeferRef(path, [target, &r, path](GameObject* go) {
            if (!go) return;
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = go;
            } else {
                T* c = go->template GetComponent<T>();
                if (!c) r.Error("object \"" + path + "\" has no component of the referenced type");
                *target = c;
            }
        });
        return true;
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, const CloneMap& m) {
        T* src = s.get();
        d = src ? static_cast<T*>(m.Map(src)) : nullptr;
    }
};

// Assets by resource path ("Car2D/car_3").
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static bool Read(T*& out, const JsonValue& v, FieldReader& r) {
        out = nullptr;
        if (v.isNull()) return true;
        if (!v.isString()) {
            r.Error(std::string("expected an asset path string, found ") + JsonValue::TypeName(v.type()));
            return false;
        }
        if (v.asString().empty()) return true;
        out = static_cast<T*>(r.LoadAsset(typeid(T), v.asString()));
        return true;
    }
    static void Copy(T* const& s, T*& d, const CloneMap&) { d = s; }
};

// One serialised field of a component type.
struct FieldInfo {
    std::string name;
    std::function<bool(Component*, const JsonValue&, FieldReader&)> read;
    std::function<void(const Component*, Component*, const CloneMap&)> copy;
};

// A registered component type: its name, its factory and its fields (base fields first).
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::unique_ptr<Component> (*create)() = nullptr;
    uint8_t tickMask = 0;
    bool isBehaviour = false;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view field) const;
};

template <class T>
class ComponentTypeBuilder;

// Field list of a registered type; specialised by REGISTER_COMPONENT.
template <class T>
struct ComponentReflection {
    static void Describe(ComponentTypeBuilder<T>& r);
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}

    // A data member of T or of one of its bases.
    template <class C, class M>
    ComponentTypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field must belong to the registered type or a base");
        fields_.push_back({std::move(name),
                           [member](Component* c, const JsonValue& v, FieldReader& r) {
                               return FieldCodec<M>::Read(static_cast<T*>(c)->*member, v, r);
                           },
                           [member](const Component* s, Component* d, const CloneMap& m) {
                               FieldCodec<M>::Copy(static_cast<const T*>(s)->*member, static_cast<T*>(d)->*member, m);
                           }});
        return *this;
    }
    // A value reached through a getter and a setter.
    template <class M>
    ComponentTypeBuilder& Property(std::string name, M (T::*getter)() const, void (T::*setter)(M)) {
        fields_.push_back({std::move(name),
                           [setter](Component* c, const JsonValue& v, FieldReader& r) {
                               std::remove_cvref_t<M> tmp{};
                               if (!FieldCodec<std::remove_cvref_t<M>>::Read(tmp, v, r)) return false;
                               (static_cast<T*>(c)->*setter)(tmp);
                               return true;
                           },
                           [getter, setter](const Component* s, Component* d, const CloneMap&) {
                               (static_cast<T*>(d)->*setter)((static_cast<const T*>(s)->*getter)());
                           }});
        return *this;
    }
    // Appends the fields registered for a base class.
    template <class Base>
    ComponentTypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        ComponentTypeBuilder<Base> base(fields_);
        ComponentReflection<Base>::Describe(base);
        return *this;
    }

private:
    std::vector<FieldInfo>& fields_;
};

// Process-wide table of component types, filled by REGISTER_COMPONENT at static
// initialisation; field lists are built on first use.
class ComponentRegistry {
public:
    template <class T>
    static bool Register(const char* name) {
        uint8_t mask = 0;
        if constexpr (std::is_base_of_v<Behaviour, T>) mask = Behaviour::TickMaskOf<T>();
        Add(name, typeid(T), [] { return std::unique_ptr<Component>(new T()); }, mask,
            std::is_base_of_v<Behaviour, T>, [](std::vector<FieldInfo>& fields) {
                ComponentTypeBuilder<T> b(fields);
                ComponentReflection<T>::Describe(b);
            });
        return true;
    }
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    static std::vector<const ComponentType*> All();

private:
    static void Add(const char* name, std::type_index type, std::unique_ptr<Component> (*create)(), uint8_t mask,
                    bool isBehaviour, void (*describe)(std::vector<FieldInfo>&));
};

#define LINERACER_CONCAT_INNER(a, b) a##b
#define LINERACER_CONCAT(a, b) LINERACER_CONCAT_INNER(a, b)

// Registers a component type under a name for scene files and templates, and lists its
// serialised fields. Use at global scope in the type's .cpp:
//   REGISTER_COMPONENT(GameControl, "GameControl") {
//       r.Field("leve", &GameControl::leve).Field("gameGo", &GameControl::gameGo);
//   }
// A type with no fields still needs an (empty) body. Private fields need
// LINERACER_REFLECTABLE(Type) inside the class.
#define REGISTER_COMPONENT(Type, Name)                                                   \
    template <>                                                                          \
    void ComponentReflection<Type>::Describe(ComponentTypeBuilder<Type>& r);             \
    static const bool LINERACER_CONCAT(kComponentRegistered_, __LINE__) =                \
        ::ComponentRegistry::Register<Type>(Name);                                       \
    template <>                                                                          \
    void ComponentReflection<Type>::Describe([[maybe_unused]] ComponentTypeBuilder<Type>& r)

#define LINERACER_REFLECTABLE(Type) friend struct ::ComponentReflection<Type>;
