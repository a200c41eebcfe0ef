#pragma once
#include <span>
#include <string>
#include <vector>

#include "data/TableField.h"

// Opponent difficulty of one race; row position = race index.
struct AIData {
    int levelID = 0;
    int ai1MIN = 0;       // inclusive range of misjudged passes of the first opponent
    int ai1MAX = 0;
    int ai2MIN = 0;       // the same for the second opponent
    int ai2MAX = 0;

    static std::span<const TableField<AIData>> Fields() {
        static constexpr TableField<AIData> fields[] = {
            IntField("levelID", &AIData::levelID),
            IntField("ai1MIN", &AIData::ai1MIN),
            IntField("ai1MAX", &AIData::ai1MAX),
            IntField("ai2MIN", &AIData::ai2MIN),
            IntField("ai2MAX", &AIData::ai2MAX),
        };
        return fields;
    }
};

// The file's wrapper object: {"aIDataList": [...]}.
struct AIDataList {
    using Record = AIData;
    static constexpr const char* kMember = "aIDataList";
    std::vector<AIData> aIDataList;
    static std::vector<AIData>& List(AIDataList& w) { return w.aIDataList; }
};
