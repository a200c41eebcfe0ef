#pragma once
#include <span>
#include <string>
#include <vector>

#include "data/TableField.h"

// A power-up; row 0 is the shield, row 1 the charge.
struct PropData {
    int id = 0;
    std::string name;
    int speed = 0;        // speed parameter of the effect
    int distance = 0;     // distance parameter of the effect
    int useCoin = 0;      // gold for one use when none is owned
    int guide = 0;        // race index from which the power-up is introduced

    static std::span<const TableField<PropData>> Fields() {
        static constexpr TableField<PropData> fields[] = {
            IntField("id", &PropData::id),
            TextField("name", &PropData::name),
            IntField("speed", &PropData::speed),
            IntField("distance", &PropData::distance),
            IntField("useCoin", &PropData::useCoin),
            IntField("guide", &PropData::guide),
        };
        return fields;
    }
};

// The file's wrapper object: {"propDataList": [...]}.
struct PropDataList {
    using Record = PropData;
    static constexpr const char* kMember = "propDataList";
    std::vector<PropData> propDataList;
    static std::vector<PropData>& List(PropDataList& w) { return w.propDataList; }
};
