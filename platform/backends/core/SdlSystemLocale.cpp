// The platform's answer to "which language": SDL's preferred locales, then the
// environment.
#include <SDL.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/SystemLocale.h"

namespace {

// Takes the first of the three variables that is set, not empty and names a real locale; LANGUAGE
// is the last resort. Returns an empty string when none of them helps.
std::string FromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX") return v;
    }
    if (const char* v = std::getenv("LANGUAGE"); v && *v) {
        std::string_view list(v);
        return std::string(list.substr(0, list.find(':')));
    }
    return {};
}

}  // namespace

// Joins SDL's first choice as language and country, "pt" and "BR" giving "pt_BR", or the language
// alone when no country is given. An empty result falls through to the environment.
std::string SystemLocale::QueryPlatform() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string found;
        if (locales[0].language) {
            found = locales[0].language;
            if (locales[0].country) found += std::string("_") + locales[0].country;
        }
        SDL_free(locales);
        if (!found.empty()) return found;
    }
    return FromEnvironment();
}

