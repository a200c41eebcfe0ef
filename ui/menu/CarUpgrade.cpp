/*
 * Prices and buys upgrade steps: the price text is parsed first, then gold is taken, then the step
 * is granted. Done records in PlayerPrefs that the guide is over and broadcasts the event.
 */
#include "ui/menu/CarUpgrade.h"

#include <string>

#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"
#include "ui/menu/PriceText.h"

std::optional<float> CarUpgrade::SelectedCarCost() { return PriceText::Parse(DataManager::Instance().SelectedCarUpPrice()); }

bool CarUpgrade::Affordable() {
    std::optional<float> cost = SelectedCarCost();
    return cost && DataManager::Instance().GetGold() >= *cost;
}

// False with `shortOfGold` still false means the price could not be parsed; only a refusal by
// SubGold sets it.
bool CarUpgrade::Buy(int carId, bool& shortOfGold) {
    DataManager& dm = DataManager::Instance();
    shortOfGold = false;
    const std::string price = dm.IDCarUpPrice(carId);
    std::optional<float> cost = PriceText::Parse(price);
    if (!cost) {
        Debug::LogError("Upgrade of car " + std::to_string(carId) + " refused: its price \"" + price + "\" is not a number");
        return false;
    }
    // Must come before UpgradeStep, so a refused payment grants nothing.
    if (!dm.SubGold(*cost)) {
        shortOfGold = true;
        return false;
    }
    dm.UpgradeStep(carId);
    return true;
}

void CarUpgrade::Done() {
    const StaticConfig& keys = StaticConfig::Instance();
    PlayerPrefs::SetInt(keys.guide, 1);
    PlayerPrefs::SetInt(keys.guideUp, 0);
    EventCenter::Broadcast(EventTypeGame::UpadteUpSli);
}
