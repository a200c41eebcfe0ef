/*
 * Keeps the table of component types, searchable by name or by C++ type, and reads JSON values
 * into their fields. Add only queues a registration; the first lookup builds all queued types and
 * then their field lists, and later additions are built at once. The codecs below share one
 * pattern: they check the JSON kind, report a mismatch through the FieldReader and return false
 * with the output unchanged.
 */
#include "platform/core/ComponentRegistry.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/core/GameObject.h"

namespace {

// A registration as it was handed in. Its describe function is not run until all queued types
// exist.
struct Pending {
    const char* name;
    std::type_index type;
    std::unique_ptr<Component> (*create)();
    uint8_t mask;
    bool isBehaviour;
    void (*describe)(std::vector<FieldInfo>&);
};

// Lets the name table be searched with a view, without copying the name.
struct NameHash {
    using is_transparent = void;
    // A string_view hashes the same as a std::string with equal characters, so a view finds the
    // stored key.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

// types owns the entries, while both maps hold plain pointers to them. Those pointers stay valid
// as the vector grows because each entry has its own allocation.
struct Registry {
    std::vector<Pending> pending;
    std::vector<std::unique_ptr<ComponentType>> types;
    std::unordered_map<std::string, ComponentType*, NameHash, std::equal_to<>> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
    bool finalized = false;

    // Field lists are built on first use, when every type has registered.
    void Finalize() {
        if (finalized) return;
        // Set before any describe runs, so a lookup made from inside one returns here instead of
        // building the types again.
        finalized = true;
        for (auto& p : pending) {
            auto t = std::make_unique<ComponentType>();
            t->name = p.name;
            t->type = p.type;
            t->create = p.create;
            t->tickMask = p.mask;
            t->isBehaviour = p.isBehaviour;
            // If a name is registered twice, the later type takes over the lookup, though both
            // stay in types.
            byName[t->name] = t.get();
            byType[t->type] = t.get();
            types.push_back(std::move(t));
        }
        // A second pass, so a describe function can look up types registered after its own.
        // types[i] belongs to pending[i] because the first loop appended in the same order.
        for (size_t i = 0; i < pending.size(); ++i) pending[i].describe(types[i]->fields);
    }
};

Registry& Reg() {
    // Created on the first call, so registrations made during static initialisation work whatever
    // order the source files start in.
    static Registry r;
    return r;
}

// Returns false in every case, so a codec can report and fail in one statement.
bool WrongType(FieldReader& r, const char* expected, const JsonValue& v) {
    r.Error(std::string("expected ") + expected + ", found " + JsonValue::TypeName(v.type()));
    return false;
}

// Reads an array of minN to maxN numbers; out needs room for maxN. A bad element can leave out
// partly written and n unset, which is why callers read into a local array and copy only on
// success.
bool ReadFloats(const JsonValue& v, FieldReader& r, float* out, size_t minN, size_t maxN, const char* what, size_t& n) {
    if (!v.isArray() || v.size() < minN || v.size() > maxN) return WrongType(r, what, v);
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].isNumber()) return WrongType(r, what, v[i]);
        out[i] = static_cast<float>(v[i].asDouble());
    }
    n = v.size();
    return true;
}

}  // namespace

void ComponentRegistry::Add(const char* name, std::type_index type, std::unique_ptr<Component> (*create)(), uint8_t mask,
                            bool isBehaviour, void (*describe)(std::vector<FieldInfo>&)) {
    Registry& r = Reg();
    if (r.finalized) {
        // Late registration (a library loaded after first use): build it right away.
        auto t = std::make_unique<ComponentType>();
        t->name = name; t->type = type; t->create = create; t->tickMask = mask; t->isBehaviour = isBehaviour;
        // Runs before the type enters the maps, so its describe cannot look up the type itself.
        describe(t->fields);
        r.byName[t->name] = t.get();
        r.byType[type] = t.get();
        r.types.push_back(std::move(t));
        return;
    }
    r.pending.push_back({name, type, create, mask, isBehaviour, describe});
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    Registry& r = Reg();
    // The first lookup closes the queue and builds everything. Names match exactly, including
    // case.
    r.Finalize();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    Registry& r = Reg();
    r.Finalize();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    Registry& r = Reg();
    r.Finalize();
    std::vector<const ComponentType*> out;
    // Queued types come first, in registration order, then late ones.
    for (auto& t : r.types) out.push_back(t.get());
    return out;
}

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    // The result points into fields, so it holds only while that vector is unchanged.
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

// ---- codecs ----------------------------------------------------------------------------

bool FieldCodec<bool>::Read(bool& out, const JsonValue& v, FieldReader& r) {
    if (!v.isBool()) return WrongType(r, "a boolean", v);
    out = v.asBool();
    return true;
}

bool FieldCodec<int>::Read(int& out, const JsonValue& v, FieldReader& r) {
    if (!v.isInteger()) return WrongType(r, "an integer", v);
    int64_t i = v.asInt64();
    // Checked while still 64 bits wide: 3000000000 is reported instead of being cut to a wrong int
    // by the cast.
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
        r.Error("integer " + std::to_string(i) + " does not fit in 32 bits");
        return false;
    }
    out = static_cast<int>(i);
    return true;
}

bool FieldCodec<int64_t>::Read(int64_t& out, const JsonValue& v, FieldReader& r) {
    if (!v.isInteger()) return WrongType(r, "an integer", v);
    out = v.asInt64();
    return true;
}

bool FieldCodec<float>::Read(float& out, const JsonValue& v, FieldReader& r) {
    if (!v.isNumber()) return WrongType(r, "a number", v);
    out = static_cast<float>(v.asDouble());
    return true;
}

bool FieldCodec<double>::Read(double& out, const JsonValue& v, FieldReader& r) {
    if (!v.isNumber()) return WrongType(r, "a number", v);
    out = v.asDouble();
    return true;
}

bool FieldCodec<std::string>::Read(std::string& out, const JsonValue& v, FieldReader& r) {
    if (!v.isString()) return WrongType(r, "a string", v);
    out = v.asString();
    return true;
}

bool FieldCodec<Vector2>::Read(Vector2& out, const JsonValue& v, FieldReader& r) {
    float f[2];
    size_t n = 0;
    if (!ReadFloats(v, r, f, 2, 2, "[x, y]", n)) return false;
    out = {f[0], f[1]};
    return true;
}

bool FieldCodec<Vector3>::Read(Vector3& out, const JsonValue& v, FieldReader& r) {
    float f[3];
    size_t n = 0;
    if (!ReadFloats(v, r, f, 3, 3, "[x, y, z]", n)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool FieldCodec<Quaternion>::Read(Quaternion& out, const JsonValue& v, FieldReader& r) {
    float f[4];
    size_t n = 0;
    if (!ReadFloats(v, r, f, 3, 4, "[x, y, z] Euler degrees or [x, y, z, w]", n)) return false;
    // The element count picks the meaning: three are Euler angles, four are x, y, z, w. The four
    // are normalised, so [0, 0, 0, 2] becomes [0, 0, 0, 1].
    out = n == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion{f[0], f[1], f[2], f[3]}.normalized();
    return true;
}

bool FieldCodec<Color>::Read(Color& out, const JsonValue& v, FieldReader& r) {
    // Strings take the forms ColorUtility::Parse knows, such as "#FF0000" or "red".
    if (v.isString()) {
        auto c = ColorUtility::Parse(v.asString());
        if (!c) {
            r.Error("\"" + v.asString() + "\" is not a colour");
            return false;
        }
        out = *c;
        return true;
    }
    float f[4] = {1, 1, 1, 1};
    size_t n = 0;
    if (!ReadFloats(v, r, f, 3, 4, "a colour string or [r, g, b(, a)]", n)) return false;
    // Array channels are used as given, neither scaled from bytes nor clamped; [1, 0.5, 0] gets
    // alpha 1.
    out = {f[0], f[1], f[2], n == 4 ? f[3] : 1.0f};
    return true;
}

// Checks only that the value is a string; whether an object exists at that path is not tested
// here.
bool codec_detail::ReadPath(const JsonValue& v, FieldReader& r, std::string& path) {
    if (!v.isString()) return WrongType(r, "an object path string", v);
    path = v.asString();
    return true;
}
