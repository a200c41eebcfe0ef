/*
 * Checks how a locale name becomes one of the game's languages, and that locale and vibration
 * state belong to one engine. The classification test is a plain table that needs no engine. The
 * other two change state through static calls, then restart the engine and expect the starting
 * values again.
 */
#include <gtest/gtest.h>

#include "platform/audio/Handheld.h"
#include "platform/core/SystemLocale.h"
#include "tests/support/EngineTest.h"

namespace {

class SystemLocaleEngineTest : public EngineTest {};

TEST(SystemLocaleTest, ClassifiesLocaleNamesAsTheGameNeedsThem) {
    // A script tag outranks the region: ZH-hant-cn is Traditional although zh_CN is Simplified,
    // and zh-Hans-HK is Simplified although zh_HK is Traditional. Letter case and an encoding
    // suffix change nothing, and zu shows that a leading z is not enough for Chinese.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"zh-Hans", SystemLanguage::ChineseSimplified},  {"zh_CN", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},    {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified}, {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh_TW", SystemLanguage::ChineseTraditional},   {"zh_HK", SystemLanguage::ChineseTraditional},
        {"ZH-hant-cn", SystemLanguage::ChineseTraditional}, {"zh", SystemLanguage::Chinese},
        {"en_US.UTF-8", SystemLanguage::English},        {"en", SystemLanguage::English},
        {"fr_FR", SystemLanguage::Other},                {"zu", SystemLanguage::Other},
        {"C", SystemLanguage::Unknown},                  {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SystemLocale::Classify(name), expected);
    }
}

TEST_F(SystemLocaleEngineTest, HeadlessEngineReportsEnglishUntilALocaleIsSet) {
    EXPECT_EQ(SystemLocale::language(), SystemLanguage::English);
    SystemLocale::SetOverride("zh_TW");
    EXPECT_EQ(SystemLocale::name(), "zh_TW");
    EXPECT_EQ(SystemLocale::language(), SystemLanguage::ChineseTraditional);
    RestartEngine();  // the setting belongs to the engine
    EXPECT_EQ(SystemLocale::language(), SystemLanguage::English);
}

TEST_F(SystemLocaleEngineTest, HeadlessVibrationIsCountedPerEngine) {
    EXPECT_EQ(Handheld::vibrationCount(), 0);
    Handheld::Vibrate();
    Handheld::Vibrate();
    EXPECT_EQ(Handheld::vibrationCount(), 2);
    RestartEngine();
    EXPECT_EQ(Handheld::vibrationCount(), 0);
}

}  // namespace
