/*
 * Checks that an address is plain http or https, then has the engine's window open it. With a
 * headless engine, or none at all, the address is only recorded and the call still succeeds. The
 * record is an engine module added on first use; without an engine, a list that lasts as long as
 * the process takes its place.
 */
#include "platform/core/Application.h"

#include <memory>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineModule.h"

namespace {

// Lives with its engine, so each engine (each test) starts with an empty record.
class OpenedUrlRecord final : public EngineModule {
public:
    std::vector<std::string> urls;
};

std::vector<std::string>& CurrentRecord() {
    Engine* engine = Engine::Current();
    if (!engine) {
        static std::vector<std::string> withoutEngine;
        return withoutEngine;
    }
    auto* record = engine->GetModule<OpenedUrlRecord>();
    if (!record) record = static_cast<OpenedUrlRecord*>(&engine->AddModule(std::make_unique<OpenedUrlRecord>()));
    return record->urls;
}

}  // namespace

bool Application::IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;
    for (char c : url)
        if (c <= ' ' || c >= 0x7f) return false;
    return true;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Debug::LogError("OpenURL: refused \"" + url + "\" (not a plain http or https address)");
        return false;
    }
    Engine* engine = Engine::Current();
    if (!engine || engine->config().headless) {
        CurrentRecord().push_back(url);
        Debug::Log("OpenURL (headless, not opened): " + url);
        return true;
    }
    if (!engine->window().OpenURL(url)) {
        Debug::LogError("OpenURL: the system could not open " + url);
        return false;
    }
    Debug::Log("OpenURL: " + url);
    return true;
}

const std::vector<std::string>& Application::OpenedUrls() { return CurrentRecord(); }
