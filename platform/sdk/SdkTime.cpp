/*
 * Formats a UTC timestamp in the process's local time zone, dropping fractions of a second.
 */
#include "platform/sdk/SdkTime.h"

#include <ctime>

std::string FormatLocalTime(double utcSeconds) {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}
