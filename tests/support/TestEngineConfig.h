#pragma once
#include <cstdint>

#include "platform/core/Engine.h"
#include "tests/support/TempDir.h"

// The engine set-up tests and benchmarks share: the build's assets, user data and
// settings under `dir`, a fixed seed, no log file.
EngineConfig TestEngineConfig(const TempDir& dir, uint64_t seed = 1);
