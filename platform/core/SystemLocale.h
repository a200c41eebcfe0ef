#pragma once
#include <string>
#include <string_view>

// The languages the game tells apart. Chinese without a script or region is its own
// value, as phones report it.
enum class SystemLanguage { Unknown, English, Chinese, ChineseSimplified, ChineseTraditional, Other };

// The device's language. Windowed runs ask SDL's preferred locales, then the
// environment (LC_ALL, LC_MESSAGES, LANG, LANGUAGE). Headless runs report English unless
// a test or tool sets a locale, so their outcome never depends on the machine.
class SystemLocale {
public:
    static SystemLanguage language();
    // Locale name such as "zh_CN" or "en_US"; empty when unknown.
    static std::string name();
    // Sets the locale the current engine reports (tests, bots). Cleared with "".
    static void SetOverride(std::string locale);

    // "zh-Hans", "zh_CN", "zh_SG" are Simplified; "zh-Hant", "zh_TW", "zh_HK", "zh_MO"
    // Traditional; a bare "zh" is Chinese. Case, '-' or '_' and ".UTF-8" do not matter.
    static SystemLanguage Classify(std::string_view locale);
    // What the platform says, without override (empty when it says nothing).
    static std::string QueryPlatform();
};
