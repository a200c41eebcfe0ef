/*
 * Reads a locale name once per engine, keeps it there, and classifies it by its parts. A name set
 * by SetOverride occupies the same slot, so it wins over the platform until cleared.
 */
#include "platform/core/SystemLocale.h"

#include <cctype>
#include <vector>

#include "platform/core/Engine.h"

namespace {

// Splits into lower-case parts, dropping empty ones: "zh-Hant_TW.UTF-8" gives zh, hant, tw.
std::vector<std::string> Tokens(std::string_view locale) {
    std::string s;
    for (char c : locale) {
        if (c == '.' || c == '@') break;  // codeset and modifier say nothing about the language
        s += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find('_', start);
        if (end == std::string::npos) end = s.size();
        if (end > start) out.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

SystemLanguage SystemLocale::Classify(std::string_view locale) {
    std::vector<std::string> t = Tokens(locale);
    if (t.empty() || t[0] == "c" || t[0] == "posix") return SystemLanguage::Unknown;
    if (t[0] == "en") return SystemLanguage::English;
    if (t[0] != "zh") return SystemLanguage::Other;
    // The first known part decides, so "zh-Hans-HK" is Simplified although hk alone means
    // Traditional.
    for (size_t i = 1; i < t.size(); ++i) {
        const std::string& p = t[i];
        if (p == "hans" || p == "cn" || p == "sg" || p == "my") return SystemLanguage::ChineseSimplified;
        if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
}

std::string SystemLocale::name() {
    Engine* engine = Engine::Current();
    if (!engine) return QueryPlatform();
    std::optional<std::string>& locale = engine->systemLocale();
    // An empty platform answer is stored too, so the platform is not asked again.
    if (!locale) locale = engine->config().headless ? std::string("en") : QueryPlatform();
    return *locale;
}

SystemLanguage SystemLocale::language() { return Classify(name()); }

void SystemLocale::SetOverride(std::string locale) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    // Emptying the slot makes the next name() call choose afresh.
    if (locale.empty()) engine->systemLocale().reset();
    else engine->systemLocale() = std::move(locale);
}
