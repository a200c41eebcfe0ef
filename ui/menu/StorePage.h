#pragma once
#include <optional>
#include <string>
#include <string_view>

class Settings;

// The game's own page in the phone store, which the rating dialog opens for a good
// grade. The application id is the setting "storePageId" (a built-in default otherwise);
// the address is made only from an id that passed the check, never from raw text.
class StorePage {
public:
    static constexpr const char* kSettingKey = "storePageId";
    static constexpr const char* kDefaultId = "com.lineracer.game";
    static constexpr const char* kDetailsAddress = "https://play.google.com/store/apps/details?id=";

    // Dot-separated segments of ASCII letters, digits and underscores, each beginning
    // with a letter, at most 150 characters: the form store application ids take.
    static bool IsApplicationId(std::string_view id);
    // The store's details address for `id`; none for an id that fails the check.
    static std::optional<std::string> Address(std::string_view id);
    // The id from these settings; a malformed one is logged once and the default used.
    static std::string ApplicationId(const Settings& settings);
    // Hands the page's address to the platform (headless: recorded, never opened).
    static bool Open();
};
