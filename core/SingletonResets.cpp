#include "core/SingletonResets.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
std::vector<SingletonResets::Reset>& Resets() {
    static std::vector<SingletonResets::Reset> resets;
    return resets;
}
}  // namespace

void SingletonResets::Add(Reset reset) {
    std::erase(Resets(), reset);
    Resets().push_back(reset);
}

void SingletonResets::ResetAll() {
    // A service's teardown may build or drop another: work on a taken list.
    std::vector<Reset> taken = std::exchange(Resets(), {});
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) (*it)();
}

int SingletonResets::count() { return static_cast<int>(Resets().size()); }
