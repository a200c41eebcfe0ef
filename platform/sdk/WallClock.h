#pragma once
#include <functional>

// Wall-clock time for the SDK services and the analytics play-time counter: seconds since
// 1970-01-01 UTC and the local offset. Tests set a fixed clock to play through days.
class WallClock {
public:
    static double UtcNow();
    static long LocalUtcOffsetSeconds();
    // Day of the month (1 to 31) of the local date.
    static int LocalDayOfMonth();

    // Tests only: a clock of their own (nullptr restores the real one). Main thread.
    static void SetForTests(std::function<double()> utcNow, long localUtcOffsetSeconds = 0);
};
