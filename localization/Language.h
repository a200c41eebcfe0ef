#pragma once

namespace Script::Localization {

// The stored language choice; the values are what the "Language" key holds.
enum class Language { ENGLISH = 0, CHINESE = 1 };

}  // namespace Script::Localization
