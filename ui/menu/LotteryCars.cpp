/*
 * Turns a lottery entry's id list into the cars still open to a draw, checking each piece against
 * the car table and the saved unlock keys.
 */
#include "ui/menu/LotteryCars.h"

#include <charconv>
#include <string>

#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "data/LotteryCarData.h"
#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"

std::vector<int> LotteryCars::Candidates(const LotteryCarData& entry) {
    DataManager& dm = DataManager::Instance();
    const std::string& unlockCar = StaticConfig::Instance().unlockCar;
    std::vector<int> out;
    for (const std::string& piece : DataManager::GetArrayInJson(entry.carID)) {
        int id = -1;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        // The whole piece has to be a number: "3x" yields 3 but stops short of the end, so it is
        // refused, as "-1" is for being negative.
        if (ec != std::errc() || end != piece.data() + piece.size() || id < 0 || id >= static_cast<int>(dm.carData.size())) {
            Debug::LogError("Lottery entry " + std::to_string(entry.id) + ": \"" + piece + "\" is not a car id; skipped");
            continue;
        }
        if (!PlayerPrefs::HasKey(StaticConfig::Key(unlockCar, id))) out.push_back(id);
    }
    return out;
}
