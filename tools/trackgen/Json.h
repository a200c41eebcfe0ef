#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"

// A JSON value built in order and written compactly. Numbers are formatted when they are
// set, with a fixed number of decimals, so one generator run always writes the same bytes.
class Json {
public:
    Json() = default;  // null
    Json(bool b);
    Json(int v);
    Json(double v);  // four decimals, trailing zeros trimmed
    Json(float v) : Json(static_cast<double>(v)) {}
    Json(const char* s);
    Json(std::string s);

    static Json Object();
    static Json Array();
    static Json Number(double v, int decimals);
    static Json Vec(Vector3 v, int decimals = 3);
    static Json Floats(const std::vector<float>& values, int decimals = 4);
    static Json Ints(const std::vector<int>& values);

    // Objects keep the order of Set; setting a key twice replaces its value.
    Json& Set(const std::string& key, Json value);
    // Appends to an array and returns the new element (valid until the next Add).
    Json& Add(Json value);
    size_t size() const { return items_.size(); }
    bool isNull() const { return kind_ == Kind::Null; }

    void Write(std::string& out) const;
    std::string Dump() const;

private:
    enum class Kind : uint8_t { Null, Bool, Number, String, Array, Object };
    Kind kind_ = Kind::Null;
    std::string text_;
    std::vector<std::string> keys_;
    std::vector<Json> items_;
};

// A JSON string, quoted and escaped.
void WriteJsonString(std::string& out, const std::string& s);

// Writes a file, creating its folders; false when it cannot.
bool WriteFile(const std::string& path, const std::string& text);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
