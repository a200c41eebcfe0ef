/*
 * Builds the level strip's labels from the DataManager's counts: maxBigLevel 4 with
 * jiangLiTiaoJian 2 gives "1", "2", "", "3", "4".
 */
#include "ui/race/LevelLabels.h"

#include "data/DataManager.h"

std::vector<std::string> LevelLabels::Build(const DataManager& dm) {
    std::vector<std::string> labels;
    for (int n = 1; n <= dm.maxBigLevel; ++n) {
        labels.push_back(std::to_string(n));
        // The test for above zero comes first because a remainder by zero is undefined.
        if (dm.jiangLiTiaoJian > 0 && n % dm.jiangLiTiaoJian == 0 && n < dm.maxBigLevel) labels.emplace_back();
    }
    return labels;
}

void LevelLabels::EnsureBuilt(DataManager& dm) {
    if (dm.imgLvTxt.empty()) dm.imgLvTxt = Build(dm);
}
