/*
 * Ends the program on a failed check, logging first because std::abort runs no destructors or exit
 * handlers.
 */
#include "platform/core/Assert.h"

#include <cstdlib>
#include <string>

#include "platform/core/Debug.h"

void AssertFailed(const char* condition, const char* why, const char* file, int line) {
    Debug::LogError(std::string("Assertion failed: ") + why + " (" + condition + ", " + file + ":" + std::to_string(line) + ")");
    std::abort();
}
