#pragma once
#include <string>
#include <vector>

class DataManager;

// The labels of the level strip: "1" up to the last big level, with an empty label (the
// bonus level) after every big level that owes one, but none after the last.
class LevelLabels {
public:
    static std::vector<std::string> Build(const DataManager& dm);
    // Builds DataManager.imgLvTxt when nothing has built it yet (a race started directly).
    static void EnsureBuilt(DataManager& dm);
};
