/*
 * Holds one process-wide mutex, created on first use, for each SdlInitLock's lifetime.
 */
#include "platform/backends/core/SdlInitLock.h"

namespace {
std::mutex& InitMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

SdlInitLock::SdlInitLock() : held_(InitMutex()) {}
