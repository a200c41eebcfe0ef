#pragma once
#include <span>
#include <string>
#include <vector>

#include "data/TableField.h"

// One lottery draw; row n is used by the n-th draw.
struct LotteryCarData {
    int id = 0;
    int price = 0;        // gold cost of this draw
    std::string carID;    // list of car ids the draw picks from (among those not owned)

    static std::span<const TableField<LotteryCarData>> Fields() {
        static constexpr TableField<LotteryCarData> fields[] = {
            IntField("id", &LotteryCarData::id),
            IntField("price", &LotteryCarData::price),
            ListField("carID", &LotteryCarData::carID),
        };
        return fields;
    }
};

// The file's wrapper object: {"lotteryCarDataList": [...]}.
struct LotteryCarDataList {
    using Record = LotteryCarData;
    static constexpr const char* kMember = "lotteryCarDataList";
    std::vector<LotteryCarData> lotteryCarDataList;
    static std::vector<LotteryCarData>& List(LotteryCarDataList& w) { return w.lotteryCarDataList; }
};
