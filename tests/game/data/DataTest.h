#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "platform/core/Asset.h"
#include "platform/core/Resources.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/support/EngineTest.h"

// A fresh engine, an empty bus and no DataManager yet: each test builds its own, from the
// shipped tables or from small ones set with SetTable.
class DataTest : public EngineTest {
protected:

    DataManager& dm() { return DataManager::Instance(); }

    // Serves `json` as the asset "Data/<table>" of this engine.
    void SetTable(const std::string& table, const std::string& json) {
        auto asset = std::make_unique<TextAsset>();
        asset->text = json;
        engine().resources().Add(typeid(TextAsset), "Data/" + table, std::move(asset));
    }

    // Counts broadcasts of one event.
    struct EventCounter {
        int count = 0;
        void On(EventPayload) { ++count; }
    };
};

// JSON builders for small tables: members are (name, raw JSON value) pairs.
using Members = std::vector<std::pair<std::string, std::string>>;

inline std::string Quote(const std::string& s) { return "\"" + s + "\""; }

inline std::string ObjectJson(const Members& members) {
    std::string out = "{";
    for (size_t i = 0; i < members.size(); ++i)
        out += (i ? "," : "") + Quote(members[i].first) + ":" + members[i].second;
    return out + "}";
}

inline std::string TableJson(const std::string& member, const std::vector<std::string>& rows) {
    std::string out = "{" + Quote(member) + ":[";
    for (size_t i = 0; i < rows.size(); ++i) out += (i ? "," : "") + rows[i];
    return out + "]}";
}

// Replaces the value of `name` in `members` (or removes it when `value` is empty).
inline Members With(Members members, const std::string& name, const std::string& value) {
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (it->first != name) continue;
        if (value.empty()) members.erase(it);
        else it->second = value;
        return members;
    }
    members.emplace_back(name, value);
    return members;
}

// A car row with every member; lists are given as their texts ("[18,19,20]").
inline Members CarMembers(int id, int maxLevel, const std::string& speed, const std::string& addSpeed,
                          const std::string& subSpeed, const std::string& levelPrice,
                          const std::string& unlockColor = "[FF0000,00FF80,0000FF,FFFFFF]") {
    return {{"id", std::to_string(id)},      {"sort", "1"},
            {"name", Quote("Car" + std::to_string(id))}, {"type", "1"},
            {"color", Quote("FF0000")},        {"unlockColor", Quote(unlockColor)},
            {"achievement", "0"},              {"price", Quote("0")},
            {"maxLevel", std::to_string(maxLevel)}, {"speed", Quote(speed)},
            {"addSpeed", Quote(addSpeed)},     {"subSpeed", Quote(subSpeed)},
            {"levelPrice", Quote(levelPrice)}};
}
