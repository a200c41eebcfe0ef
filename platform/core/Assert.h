#pragma once

// Programming errors (a null handle dereferenced, a component used after it was taken off
// its object): in debug and sanitizer builds the game stops with the sentence, the
// condition and the place; release builds compile the check away.
//   LR_ASSERT(target, "a Ref is dereferenced after its object was destroyed");
#ifdef LINERACER_ASSERTS
#define LR_ASSERT(condition, why) \
    ((condition) ? static_cast<void>(0) : AssertFailed(#condition, why, __FILE__, __LINE__))
#else
#define LR_ASSERT(condition, why) static_cast<void>(0)
#endif

// Logs "Assertion failed: <why> (<condition>, <file>:<line>)" and aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* why, const char* file, int line);
