#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Number; }
    bool isInteger() const { return type_ == Type::Integer; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }
    static const char* TypeName(Type t);

    bool asBool() const { return bool_; }
    int64_t asInt64() const { return type_ == Type::Integer ? int_ : static_cast<int64_t>(number_); }
    double asDouble() const { return type_ == Type::Integer ? static_cast<double>(int_) : number_; }
    const std::string& asString() const { return string_; }

    // Arrays.
    const std::vector<JsonValue>& items() const { return items_; }
    size_t size() const { return type_ == Type::Object ? members_.size() : items_.size(); }
    const JsonValue& operator[](size_t i) const { return items_[i]; }
    void Push(JsonValue v) { items_.push_back(std::move(v)); }

    // Objects.
    const std::vector<Member>& members() const { return members_; }
    const JsonValue* Find(std::string_view key) const;
    void Set(std::string key, JsonValue v);

    std::string Dump(bool pretty = false) const;

private:
    friend class JsonBuilder;
    friend class JsonReader;
    Type type_ = Type::Null;
    bool bool_ = false;
    int64_t int_ = 0;
    double number_ = 0;
    std::string string_;
    std::vector<JsonValue> items_;
    std::vector<Member> members_;
};
