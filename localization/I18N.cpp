/*
 * Chooses the language and keeps its key=text file as one dictionary for the whole process.
 * I18NUpdate does the loading and can be called again after the language changes. First use
 * through the getters only settles the language, so lookups find nothing until I18NUpdate has run.
 */
#include "localization/I18N.h"

#include "core/StaticConfig.h"
#include "localization/Language.h"
#include "platform/core/Asset.h"
#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/core/SystemLocale.h"
#include "platform/store/PlayerPrefs.h"

namespace Script::Localization {

namespace {
const char* const kChinese = "ChineseSimplified";
const char* const kEnglish = "English";

bool IsBlank(std::string_view line) {
    // The carriage return counts as blank, so empty lines in a file with Windows line endings are
    // not reported.
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}
}  // namespace

void I18N::EnsureClassInit() {
    if (_initialised) return;
    _initialised = true;
    _language = GetUserLanguage();
    _dictionary.clear();
}

std::string I18N::GetUserLanguage() {
    const std::string& key = StaticConfig::Instance().language;
    // A saved choice wins over the system's language; any stored number other than CHINESE means
    // English.
    if (PlayerPrefs::HasKey(key))
        return PlayerPrefs::GetInt(key) == static_cast<int>(Language::CHINESE) ? kChinese : kEnglish;
    SystemLanguage system = SystemLocale::language();
    return system == SystemLanguage::Chinese || system == SystemLanguage::ChineseSimplified ? kChinese : kEnglish;
}

std::unordered_map<std::string, std::string> I18N::Parse(std::string_view text, const std::string& source,
                                                         int* problems) {
    std::unordered_map<std::string, std::string> out;
    int bad = 0, lineNumber = 0;
    size_t start = 0;
    // With `<=`, text ending in a line break gives one last empty line, skipped as blank: "a=1\n"
    // has size 4, so start goes 0, 4, then 5, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            if (!IsBlank(line)) {
                Debug::LogError(source + ":" + std::to_string(lineNumber) + ": no \"=\" in the line; skipped");
                ++bad;
            }
            continue;
        }
        std::string key(line.substr(0, eq));
        std::string_view rest = line.substr(eq + 1);
        // The value stops at a second "=": "k=a=b" gives "a". Without one, find returns npos and
        // the whole rest is taken, spaces and any carriage return included.
        std::string value(rest.substr(0, rest.find('=')));
        // emplace leaves an existing entry alone. The key is copied, not moved, because the
        // message below still needs it.
        if (!out.emplace(key, std::move(value)).second) {
            Debug::LogError(source + ":" + std::to_string(lineNumber) + ": repeated key \"" + key +
                            "\"; the first one is kept");
            ++bad;
        }
    }
    if (problems) *problems = bad;
    return out;
}

void I18N::I18NUpdate() {
    // Must come before the load: a first initialisation later, from GetInst for example, would
    // clear the dictionary filled here.
    EnsureClassInit();
    _language = GetUserLanguage();
    // Cleared before the file is looked up, so a missing or empty file leaves no texts of the
    // previous language behind.
    _dictionary.clear();
    const std::string path = "Localization/" + _language;
    const TextAsset* file = Resources::Load<TextAsset>(path);
    if (!file || file->text.empty()) return;
    _dictionary = Parse(file->text, path);
}

I18N* I18N::GetInst() {
    EnsureClassInit();
    if (!_inst) _inst = new I18N();  // lives as long as the process, like the dictionary
    return _inst;
}

std::optional<std::string> I18N::GetValue(const std::string& key) const {
    auto it = _dictionary.find(key);
    if (it == _dictionary.end()) return std::nullopt;
    return it->second;
}

const std::string& I18N::language() {
    EnsureClassInit();
    return _language;
}

const std::unordered_map<std::string, std::string>& I18N::dictionary() {
    EnsureClassInit();
    return _dictionary;
}

}  // namespace Script::Localization
