#pragma once
#include <span>
#include <string>
#include <vector>

#include "data/TableField.h"

// A power-up gift after a won qualifier, used in rotation.
struct SucceedPropData {
    int id = 0;
    int propID = 0;       // 0 shield, 1 charge
    int numper = 0;       // how many the gift grants

    static std::span<const TableField<SucceedPropData>> Fields() {
        static constexpr TableField<SucceedPropData> fields[] = {
            IntField("id", &SucceedPropData::id),
            IntField("propID", &SucceedPropData::propID),
            IntField("numper", &SucceedPropData::numper),
        };
        return fields;
    }
};

// The file's wrapper object: {"succeedPropDataList": [...]}.
struct SucceedPropDataList {
    using Record = SucceedPropData;
    static constexpr const char* kMember = "succeedPropDataList";
    std::vector<SucceedPropData> succeedPropDataList;
    static std::vector<SucceedPropData>& List(SucceedPropDataList& w) { return w.succeedPropDataList; }
};
