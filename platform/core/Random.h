#pragma once
#include <cstdint>

// The engine's one seedable random source.
class Random {
public:
    static void InitState(uint64_t seed);
    // Integer in [min, max): max exclusive; returns min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max]: max inclusive.
    static float Range(float min, float max);
    // Float in [0, 1].
    static float value();
};
