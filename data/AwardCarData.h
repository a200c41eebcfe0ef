#pragma once
#include <span>
#include <string>
#include <vector>

#include "data/TableField.h"

// A top prize of the bonus level; the first eligible row whose car is not owned wins.
struct AwardCarData {
    int id = 0;
    int carid = 0;        // car offered as the top prize
    int condition = 0;    // bonus levels finished before, at least

    static std::span<const TableField<AwardCarData>> Fields() {
        static constexpr TableField<AwardCarData> fields[] = {
            IntField("id", &AwardCarData::id),
            IntField("carid", &AwardCarData::carid),
            IntField("condition", &AwardCarData::condition),
        };
        return fields;
    }
};

// The file's wrapper object: {"awardCarDataList": [...]}.
struct AwardCarDataList {
    using Record = AwardCarData;
    static constexpr const char* kMember = "awardCarDataList";
    std::vector<AwardCarData> awardCarDataList;
    static std::vector<AwardCarData>& List(AwardCarDataList& w) { return w.awardCarDataList; }
};
