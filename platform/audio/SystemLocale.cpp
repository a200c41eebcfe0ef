/*
 * Finds the user's locale name and sorts it into a SystemLanguage. The name comes from the current
 * AudioModule, or straight from QueryPlatform when there is none; QueryPlatform asks SDL first and
 * the environment second. Classify works on the lower-case parts that Tokens cuts from the name,
 * so "zh-TW" and "zh_tw.UTF-8" give the same answer.
 */
#include "platform/audio/SystemLocale.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioModule.h"
#include "platform/core/Engine.h"

namespace {

// Splits a locale name at '-' and '_': "zh-Hant_TW.UTF-8" gives "zh", "hant", "tw". Empty parts
// are skipped, so an empty name gives an empty list.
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

std::string FromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // "C" and "POSIX" name no language, so the search goes on to the next variable.
        if (v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX") return v;
    }
    if (const char* v = std::getenv("LANGUAGE"); v && *v) {
        std::string_view list(v);
        // LANGUAGE may hold a list in order of preference: "de:en" gives "de". Without a colon,
        // find returns npos and substr takes the whole value.
        return std::string(list.substr(0, list.find(':')));
    }
    return {};
}

}  // namespace

SystemLanguage SystemLocale::Classify(std::string_view locale) {
    std::vector<std::string> t = Tokens(locale);
    // Catches names such as "C.UTF-8", which pass the exact comparison in FromEnvironment but
    // reduce to "c" here.
    if (t.empty() || t[0] == "c" || t[0] == "posix") return SystemLanguage::Unknown;
    if (t[0] == "en") return SystemLanguage::English;
    if (t[0] != "zh") return SystemLanguage::Other;
    // The first part that decides wins, so in "zh-Hans-HK" the script "hans" outranks the region
    // "hk".
    for (size_t i = 1; i < t.size(); ++i) {
        const std::string& p = t[i];
        if (p == "hans" || p == "cn" || p == "sg" || p == "my") return SystemLanguage::ChineseSimplified;
        if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
}

std::string SystemLocale::QueryPlatform() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string found;
        if (locales[0].language) {
            found = locales[0].language;
            if (locales[0].country) found += std::string("_") + locales[0].country;
        }
        // The strings belong to this block, so they are copied into found before it is freed.
        SDL_free(locales);
        if (!found.empty()) return found;
    }
    return FromEnvironment();
}

std::string SystemLocale::name() {
    AudioModule* module = AudioModule::Current();
    if (!module) return QueryPlatform();
    return module->systemLocale();
}

SystemLanguage SystemLocale::language() { return Classify(name()); }

void SystemLocale::SetOverride(std::string locale) {
    if (AudioModule* module = AudioModule::Current()) module->SetSystemLocale(std::move(locale));
}
