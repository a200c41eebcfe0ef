/*
 * Loads a JSON settings file and looks up its values by dotted key. Load passes the text to Parse,
 * and the typed getters go through Find, returning the caller's fallback for an absent key and
 * also logging when the value has another type. Current keeps one loaded copy with each engine, or
 * one for the process when no engine runs, and reads the file again only when its path changes.
 */
#include "platform/sdk/Settings.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineModule.h"

Settings Settings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Settings empty;
        empty.origin_ = path;
        return empty;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

Settings Settings::Parse(std::string_view json, std::string origin) {
    Settings s;
    s.origin_ = std::move(origin);
    std::string error;
    JsonValue root = JsonValue::Parse(json, &error);
    // This covers text that did not parse as well as valid JSON of another kind, such as [1].
    // root_ stays an empty object, so every getter returns its fallback.
    if (!root.isObject()) {
        Debug::LogError(s.origin_ + ": " + (error.empty() ? std::string("not a JSON object") : error) +
                        "; using the built-in settings");
        return s;
    }
    s.root_ = std::move(root);
    return s;
}

namespace {
// The settings an engine read, kept with it: a later engine (a test's fresh one, even at
// the same address) reads its own folder again.
class LoadedSettings final : public EngineModule {
public:
    // The file the settings were read from. It starts empty and so differs from the path Current
    // builds, which forces the first load.
    std::string path;
    Settings settings;
};
}  // namespace

const Settings& Settings::Current() {
    Engine* engine = Engine::Current();
    std::string dir;
    if (engine) dir = engine->config().configDir;
    if (dir.empty()) {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        // An empty variable counts as unset. With only HOME=/home/u the folder is
        // /home/u/.config/lineracer; with neither variable it lies under the working directory.
        dir = config && *config ? std::string(config) + "/lineracer"
                                : std::string(home && *home ? home : ".") + "/.config/lineracer";
    }
    std::string path = dir + "/" + kFileName;
    if (!engine) {
        static std::unique_ptr<Settings> loaded;
        static std::string loadedPath;
        if (!loaded || path != loadedPath) {
            loaded = std::make_unique<Settings>(Load(path));
            loadedPath = path;
        }
        return *loaded;
    }
    auto* kept = engine->GetModule<LoadedSettings>();
    if (!kept) kept = static_cast<LoadedSettings*>(&engine->AddModule(std::make_unique<LoadedSettings>()));
    if (kept->path != path) {
        // The object is assigned in place, so references returned earlier stay valid and show the
        // new values; pointers obtained from Raw must not be kept across this.
        kept->settings = Load(path);
        kept->path = path;
    }
    return kept->settings;
}

// Walks one step per dot: "messaging.messages.0.from" goes through two object members, array
// element 0 and a last member. An empty key gives the root. The pointer leads into root_ and is
// good only as long as that value is.
const JsonValue* Settings::Find(std::string_view key) const {
    const JsonValue* node = &root_;
    while (!key.empty()) {
        size_t dot = key.find('.');
        std::string step(key.substr(0, dot));
        key = dot == std::string_view::npos ? std::string_view{} : key.substr(dot + 1);
        if (node->isObject()) {
            node = node->Find(step);
            if (!node) return nullptr;
        } else if (node->isArray()) {
            char* end = nullptr;
            unsigned long index = std::strtoul(step.c_str(), &end, 10);
            // The empty step needs its own test because strtoul would read it as 0 with nothing
            // left over. "1x" fails on the leftover character, and "-1" wraps to a huge index that
            // the size check refuses.
            if (step.empty() || *end != '\0' || index >= node->size()) return nullptr;
            node = &(*node)[index];
        } else {
            return nullptr;
        }
    }
    return node;
}

// Logs at each read of the key; nothing remembers that it was already reported.
void Settings::WrongType(std::string_view key, const char* wanted) const {
    Debug::LogError(origin_ + ": setting \"" + std::string(key) + "\" should be " + wanted +
                    "; using the built-in default");
}

bool Settings::IsString(std::string_view key) const {
    const JsonValue* v = Find(key);
    return v && v->isString();
}

bool Settings::IsNumber(std::string_view key) const {
    const JsonValue* v = Find(key);
    return v && v->isNumber();
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    const JsonValue* v = Find(key);
    if (!v) return std::string(fallback);
    if (!v->isString()) {
        WrongType(key, "a text");
        return std::string(fallback);
    }
    return v->asString();
}

double Settings::GetNumber(std::string_view key, double fallback) const {
    const JsonValue* v = Find(key);
    if (!v) return fallback;
    if (!v->isNumber()) {
        WrongType(key, "a number");
        return fallback;
    }
    return v->asDouble();
}

int64_t Settings::GetInt(std::string_view key, int64_t fallback) const {
    const JsonValue* v = Find(key);
    if (!v) return fallback;
    // Stricter than GetNumber: 0.5 is accepted there, but here it is logged and replaced by the
    // fallback.
    if (!v->isInteger()) {
        WrongType(key, "a whole number");
        return fallback;
    }
    return v->asInt64();
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    const JsonValue* v = Find(key);
    if (!v) return fallback;
    if (!v->isBool()) {
        WrongType(key, "true or false");
        return fallback;
    }
    return v->asBool();
}

size_t Settings::Count(std::string_view key) const {
    const JsonValue* v = Find(key);
    return v && v->isArray() ? v->size() : 0;
}
