#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/JsonValue.h"

// The settings file: settings.json in the engine's config folder
// ($XDG_CONFIG_HOME/lineracer/). Every reader passes its built-in default, so a missing
// file, a missing key or a value of the wrong type falls back to it; a wrong type is
// logged with the file and the key.
//
// Keys are dotted paths into nested objects; a number step indexes an array:
// "ads.latencySeconds", "messaging.messages.0.from".
class Settings {
public:
    static constexpr const char* kFileName = "settings.json";

    // A missing file gives empty settings (all defaults) without a word; a file that is
    // not a JSON object gives one error line and empty settings.
    static Settings Load(const std::string& path);
    static Settings Parse(std::string_view json, std::string origin = "settings");

    // The settings of the current engine, read from its config folder once per engine.
    static const Settings& Current();

    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    // Kind tests for values that take more than one form ("fill": "always" or 0.5).
    bool IsString(std::string_view key) const;
    bool IsNumber(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    double GetNumber(std::string_view key, double fallback) const;
    int64_t GetInt(std::string_view key, int64_t fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;
    // Element count of an array (0 when absent or not an array).
    size_t Count(std::string_view key) const;
    // The value itself, for lists and objects of free form; null when absent.
    const JsonValue* Raw(std::string_view key) const { return Find(key); }
    // Where the settings came from, for messages.
    const std::string& origin() const { return origin_; }

private:
    const JsonValue* Find(std::string_view key) const;
    void WrongType(std::string_view key, const char* wanted) const;

    JsonValue root_ = JsonValue::MakeObject();
    std::string origin_ = "settings";
};
