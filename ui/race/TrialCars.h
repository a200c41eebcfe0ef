#pragma once
#include <vector>

// The cars a trial can offer: the listed trial cars the player does not own yet.
class TrialCars {
public:
    // In the order of DataManager::shiYongID.
    static std::vector<int> NotOwned();
    // One of them drawn uniformly; -1 when none is left.
    static int Draw();
};
