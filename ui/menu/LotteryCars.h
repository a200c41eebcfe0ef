#pragma once
#include <vector>

struct LotteryCarData;

// The cars a lottery entry can still give: its ids ("[3,4,5]") in list order, read as
// whole numbers, without the ones the player owns. A piece that is not a car id of the
// table is skipped with one log line.
class LotteryCars {
public:
    static std::vector<int> Candidates(const LotteryCarData& entry);
};
