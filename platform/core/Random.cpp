#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace {
std::mt19937_64& Rng() {
    static std::mt19937_64 fallback{12345};
    Engine* e = Engine::Current();
    return e ? e->rng() : fallback;
}
// 53 random bits as a double in [0, 1).
double Unit() { return static_cast<double>(Rng()() >> 11) * (1.0 / 9007199254740992.0); }
}  // namespace

void Random::InitState(uint64_t seed) { Rng().seed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do { r = Rng()(); } while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::Range(float min, float max) {
    // Inclusive of max: draw on [0, 1] with both ends reachable.
    double u = static_cast<double>(Rng()() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(min + (max - min) * u);
}

float Random::value() { return static_cast<float>(Unit()); }
