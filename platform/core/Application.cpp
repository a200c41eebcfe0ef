#include "platform/core/Application.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace {

struct Record {
    const Engine* engine = nullptr;
    std::vector<std::string> urls;
};

Record& CurrentRecord() {
    static Record record;
    const Engine* engine = Engine::Current();
    if (record.engine != engine) {
        record.engine = engine;
        record.urls.clear();
    }
    return record;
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
        CurrentRecord().urls.push_back(url);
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

const std::vector<std::string>& Application::OpenedUrls() { return CurrentRecord().urls; }
