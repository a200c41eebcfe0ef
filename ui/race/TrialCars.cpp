/*
 * Filters the listed trial ids by their saved unlock keys and picks one of the rest at random.
 */
#include "ui/race/TrialCars.h"

#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/core/Random.h"
#include "platform/store/PlayerPrefs.h"

std::vector<int> TrialCars::NotOwned() {
    const StaticConfig& keys = StaticConfig::Instance();
    std::vector<int> left;
    // The key's existence alone marks a car as owned; its stored value is not read.
    for (int id : DataManager::Instance().shiYongID)
        if (!PlayerPrefs::HasKey(StaticConfig::Key(keys.unlockCar, id))) left.push_back(id);
    return left;
}

int TrialCars::Draw() {
    const std::vector<int> left = NotOwned();
    if (left.empty()) return -1;
    return left[static_cast<size_t>(Random::Range(0, static_cast<int>(left.size())))];
}
