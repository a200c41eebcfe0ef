#pragma once
#include <span>
#include <string>
#include <vector>

#include "data/TableField.h"

// Rewards of one bonus level, indexed by the bonus levels finished before it.
struct AwardData {
    int id = 0;
    int number = 0;       // the draw (1-based) that reveals the top prize
    int gold1 = 0;        // gold1..gold5: the ordinary draws, in order
    int gold2 = 0;
    int gold3 = 0;
    int gold4 = 0;
    int gold5 = 0;
    int gold6 = 0;        // top prize in gold when no car is left to give

    static std::span<const TableField<AwardData>> Fields() {
        static constexpr TableField<AwardData> fields[] = {
            IntField("id", &AwardData::id),
            IntField("number", &AwardData::number),
            IntField("gold1", &AwardData::gold1),
            IntField("gold2", &AwardData::gold2),
            IntField("gold3", &AwardData::gold3),
            IntField("gold4", &AwardData::gold4),
            IntField("gold5", &AwardData::gold5),
            IntField("gold6", &AwardData::gold6),
        };
        return fields;
    }
};

// The file's wrapper object: {"awardDataList": [...]}.
struct AwardDataList {
    using Record = AwardData;
    static constexpr const char* kMember = "awardDataList";
    std::vector<AwardData> awardDataList;
    static std::vector<AwardData>& List(AwardDataList& w) { return w.awardDataList; }
};
