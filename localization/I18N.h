#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Script::Localization {

// The dictionary of the language in use, shared by the whole process and kept across
// scenes. It is empty until I18NUpdate loads "Localization/" + the language name.
//
// File format: lines end at a line feed (nothing else is stripped, so a carriage return
// stays in the value); the key runs to the first "=", the value from there to the next
// "=" or the end of the line. Loader's choices: blank lines are skipped, other lines
// without "=" are skipped with one error line, and a repeated key keeps its first value
// (one error line).
class I18N {
public:
    // "ChineseSimplified" or "English": the stored choice when there is one, otherwise
    // the system language (Chinese and Simplified Chinese give Chinese).
    static std::string GetUserLanguage();
    // Picks the language again and reloads the dictionary.
    static void I18NUpdate();
    static I18N* GetInst();

    // The text of `key`, or none when the dictionary lacks it.
    std::optional<std::string> GetValue(const std::string& key) const;

    static const std::string& language();
    static const std::unordered_map<std::string, std::string>& dictionary();

    // The loader's parsing on its own; `source` names the file in error lines. Used by the
    // content checks too.
    static std::unordered_map<std::string, std::string> Parse(std::string_view text, const std::string& source,
                                                              int* problems = nullptr);

private:
    I18N() = default;
    // Class initialisation on first use: the language is chosen, the dictionary empty.
    static void EnsureClassInit();

    static inline bool _initialised = false;
    static inline std::string _language;
    static inline std::unordered_map<std::string, std::string> _dictionary;
    static inline I18N* _inst = nullptr;
};

}  // namespace Script::Localization
