/*
 * Builds the store address from a configured id and hands it to the platform. Open reads the
 * current settings, ApplicationId swaps a malformed id for the default, and Address checks the id
 * again before joining it to the fixed prefix.
 */
#include "ui/menu/StorePage.h"

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/sdk/Settings.h"

bool StorePage::IsApplicationId(std::string_view id) {
    if (id.empty() || id.size() > 150) return false;
    // True while the next character must begin a segment, so "a.b1" passes while "a..b", "1a.b"
    // and "a." fail.
    bool segmentStart = true;
    for (char c : id) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (segmentStart) return false;  // empty segment or leading dot
            segmentStart = true;
        } else if (segmentStart) {
            if (!letter) return false;
            segmentStart = false;
        } else if (!letter && !digit && c != '_') {
            return false;
        }
    }
    return !segmentStart;  // no trailing dot
}

std::optional<std::string> StorePage::Address(std::string_view id) {
    if (!IsApplicationId(id)) return std::nullopt;
    return std::string(kDetailsAddress) + std::string(id);
}

std::string StorePage::ApplicationId(const Settings& settings) {
    std::string id = settings.GetString(kSettingKey, kDefaultId);
    if (IsApplicationId(id)) return id;
    Debug::LogError(settings.origin() + ": setting \"" + kSettingKey +
                    "\" is not a store application id (letters, digits, '_' and dots); using " + kDefaultId);
    return kDefaultId;
}

// False when no address could be made; otherwise the result is whatever the platform call reports.
bool StorePage::Open() {
    std::optional<std::string> address = Address(ApplicationId(Settings::Current()));
    return address && Application::OpenURL(*address);
}
