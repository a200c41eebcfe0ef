#pragma once
#include <string>

// Local date and time of a UTC timestamp (seconds since 1970), "2024-05-01 13:45:10".
std::string FormatLocalTime(double utcSeconds);
