/*
 * Gives the current time and local offset from the real clock or, while a fixed clock is set, both
 * from the fixed values.
 */
#include "platform/sdk/WallClock.h"

#include <cmath>
#include <ctime>
#include <utility>

#include "platform/core/Time.h"

namespace {
std::function<double()> fixedClock;
long fixedOffset = 0;
}  // namespace

double WallClock::UtcNow() { return fixedClock ? fixedClock() : Time::UtcNow(); }

long WallClock::LocalUtcOffsetSeconds() { return fixedClock ? fixedOffset : Time::LocalUtcOffsetSeconds(); }

int WallClock::LocalDayOfMonth() {
    // The offset is already added here, so gmtime_r splits the sum; localtime_r would shift it
    // again. 23:30 UTC on the 31st plus 3600 gives day 1.
    std::time_t local = static_cast<std::time_t>(std::floor(UtcNow())) + LocalUtcOffsetSeconds();
    std::tm parts{};
    gmtime_r(&local, &parts);
    return parts.tm_mday;
}

void WallClock::SetForTests(std::function<double()> utcNow, long localUtcOffsetSeconds) {
    fixedClock = std::move(utcNow);
    fixedOffset = localUtcOffsetSeconds;
}
