#pragma once
#include <span>
#include <string>
#include <vector>

#include "data/TableField.h"

// One car, row position = car id. List fields hold "[a,b,...]" texts split by
// DataManager::GetArrayInJson; the per-level lists have an item per level 0..maxLevel.
struct CarData {
    int id = 0;
    int sort = 0;              // order within the car's garage page
    std::string name;
    int type = 0;              // 1 starter, 2 bonus-level gift, 3 given at a big level, 4 lottery
    std::string color;
    std::string unlockColor;   // six-digit RGB items, one per colour slot
    int achievement = 0;       // type 3: completed big levels that give the car
    std::string price;
    int maxLevel = 0;          // top upgrade level of both top speed and acceleration
    std::string speed;         // top speed per speed level
    std::string addSpeed;      // acceleration per acceleration level
    std::string subSpeed;      // braking per acceleration level
    std::string levelPrice;    // integer gold price of the next upgrade, by level sum

    static std::span<const TableField<CarData>> Fields() {
        static constexpr TableField<CarData> fields[] = {
            IntField("id", &CarData::id),
            IntField("sort", &CarData::sort),
            TextField("name", &CarData::name),
            IntField("type", &CarData::type),
            TextField("color", &CarData::color),
            ListField("unlockColor", &CarData::unlockColor),
            IntField("achievement", &CarData::achievement),
            TextField("price", &CarData::price),
            IntField("maxLevel", &CarData::maxLevel),
            ListField("speed", &CarData::speed),
            ListField("addSpeed", &CarData::addSpeed),
            ListField("subSpeed", &CarData::subSpeed),
            ListField("levelPrice", &CarData::levelPrice),
        };
        return fields;
    }
};

// The file's wrapper object: {"carDataList": [...]}.
struct CarDataList {
    using Record = CarData;
    static constexpr const char* kMember = "carDataList";
    std::vector<CarData> carDataList;
    static std::vector<CarData>& List(CarDataList& w) { return w.carDataList; }
};
