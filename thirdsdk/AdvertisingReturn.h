#pragma once
#include <cstdint>

// Outcome of a rewarded video for the offer that asked for it. The controller hands out
// only SUCCEED and CANCEL, and callers act on SUCCEED alone.
enum class AdvertisingReturn : int32_t {
    SUCCEED = 0,
    FAILED = 1,
    CANCEL = 2,
};
