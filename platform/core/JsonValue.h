#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A parsed JSON document: the engine's one JSON type. Objects keep their keys in file
// order (lookups are linear, objects are small); integers are kept exactly.
class JsonValue {
public:
    enum class Type : uint8_t { Null, Bool, Integer, Number, String, Array, Object };
    using Member = std::pair<std::string, JsonValue>;

    JsonValue() = default;
    static JsonValue MakeBool(bool b);
    static JsonValue MakeInteger(int64_t i);
    static JsonValue MakeNumber(double d);
    static JsonValue MakeString(std::string s);
    static JsonValue MakeArray();
    static JsonValue MakeObject();

    // Parses a whole document. On failure returns Null and sets `error` to
    // "line L, column C: what went wrong".
    static JsonValue Parse(std::string_view text, std::string* error);

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Number; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }
    static const char* TypeName(Type t);

    bool asBool() const { return type() == Type::Bool && std::get<bool>(v_); }
    int64_t asInt64() const {
        if (const auto* i = std::get_if<int64_t>(&v_)) return *i;
        if (const auto* d = std::get_if<double>(&v_)) return static_cast<int64_t>(*d);
        return 0;
    }
    double asDouble() const {
        if (const auto* d = std::get_if<double>(&v_)) return *d;
        if (const auto* i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
        return 0;
    }
    const std::string& asString() const {
        const auto* s = std::get_if<std::string>(&v_);
        return s ? *s : kNoString;
    }

    // Arrays.
    const std::vector<JsonValue>& items() const {
        const auto* a = std::get_if<std::vector<JsonValue>>(&v_);
        return a ? *a : kNoItems;
    }
    size_t size() const { return isObject() ? members().size() : items().size(); }
    const JsonValue& operator[](size_t i) const { return items()[i]; }
    // Any value that is not an array becomes an empty one first.
    void Push(JsonValue v);

    // Objects.
    const std::vector<Member>& members() const {
        const auto* o = std::get_if<std::vector<Member>>(&v_);
        return o ? *o : kNoMembers;
    }
    const JsonValue* Find(std::string_view key) const;
    // Any value that is not an object becomes an empty one first.
    void Set(std::string key, JsonValue v);

    std::string Dump(bool pretty = false) const;

private:
    friend class JsonBuilder;
    friend class JsonReader;
    // What a value of another type reads as.
    static const std::string kNoString;
    static const std::vector<JsonValue> kNoItems;
    static const std::vector<Member> kNoMembers;
    std::vector<JsonValue>& MutableItems();
    std::vector<Member>& MutableMembers();
    // One alternative a type, in the order of Type; 40 bytes a value (a template holds tens
    // of thousands of them for as long as it is loaded).
    std::variant<std::monostate, bool, int64_t, double, std::string, std::vector<JsonValue>, std::vector<Member>> v_;
};
