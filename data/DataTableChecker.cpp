/*
 * Loads seven JSON tables through a caller-supplied text source and adds one line of text per
 * broken rule to a shared problem list. Each table is parsed first, and its rows are examined only
 * if that worked; rows that point into another table are compared with it only if that table
 * loaded too. Checking goes on after a problem, so one run reports on the whole set. The launch
 * step logs the list and creates DataManager only when the list is empty.
 */
#include "data/DataTableChecker.h"

#include <charconv>
#include <cctype>

#include "data/DataManager.h"
#include "data/DataTable.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"

namespace {

using Problems = std::vector<std::string>;

// Passes only when the whole text is one number that fits an int. from_chars takes neither leading
// spaces nor a plus sign, and the test on `end` refuses trailing text: "12" and "-3" pass, "12a"
// and "1.5" fail.
bool IsInteger(const std::string& s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// Same whole-text rule for a float, independent of the locale: "0.5", "3" and "1e2" pass, "0,5"
// and "0.5f" fail.
bool IsDecimal(const std::string& s) {
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

bool IsColorItem(const std::string& s) {
    if (s.size() != 6) return false;
    // isxdigit is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence unsigned char.
    for (unsigned char c : s)
        if (!std::isxdigit(c)) return false;
    return true;
}

// Returns false both for a missing table and for one DataTable::Check turns down. Callers use the
// result to skip rules about rows they could not read.
template <class W>
bool Load(const DataTableChecker::TextSource& source, const char* table, W& out, Problems& problems) {
    const std::optional<std::string> text = source(table);
    if (!text) {
        problems.push_back(std::string(table) + ": the table is missing (no text asset \"Data/" + table + "\")");
        return false;
    }
    return DataTable::Check(*text, table, out, problems);
}

// A list text whose items all pass `valid`; the first bad item is reported.
template <class Pred>
void CheckItems(const std::string& where, const std::string& list, Pred valid, const char* what, Problems& problems) {
    // Stopping at the first bad item keeps a long broken list to one line. A list that splits into
    // no items passes here, so callers that need a length count the items themselves.
    for (const std::string& item : DataManager::GetArrayInJson(list)) {
        if (!valid(item)) {
            problems.push_back(where + " holds \"" + item + "\", not " + what);
            return;
        }
    }
}

// Ids must equal row positions because the other tables' car ids are later tested only against the
// number of rows.
void CheckCars(const std::vector<CarData>& cars, Problems& problems) {
    for (size_t i = 0; i < cars.size(); ++i) {
        const CarData& car = cars[i];
        const std::string row = "CarData: row " + std::to_string(i);
        if (car.id != static_cast<int>(i))
            problems.push_back(row + " has id " + std::to_string(car.id) + "; ids must equal row positions");
        const auto colors = DataManager::GetArrayInJson(car.unlockColor);
        if (colors.size() < 4)
            problems.push_back(row + " unlockColor has " + std::to_string(colors.size()) + " colours; the garage needs 4");
        CheckItems(row + " unlockColor", car.unlockColor, IsColorItem, "a six-digit hex colour", problems);
        // The lengths below are computed from maxLevel as size_t, where 2 * 0 - 1 or a negative
        // level would wrap to a huge number. The row's remaining rules are therefore skipped.
        if (car.maxLevel < 1) {
            problems.push_back(row + " maxLevel is " + std::to_string(car.maxLevel) + "; it must be at least 1");
            continue;
        }
        // Levels run from 0 to maxLevel, both included: maxLevel 5 needs 6 values in each speed
        // list.
        const size_t levels = static_cast<size_t>(car.maxLevel) + 1;
        // The element type is deduced from the first entry, so only that one spells out std::pair.
        // The lists are held by pointer to avoid copying the strings.
        for (auto [name, list] : {std::pair{"speed", &car.speed}, {"addSpeed", &car.addSpeed}, {"subSpeed", &car.subSpeed}}) {
            const size_t n = DataManager::GetArrayInJson(*list).size();
            if (n != levels)
                problems.push_back(row + " " + name + " has " + std::to_string(n) + " items; maxLevel " +
                                   std::to_string(car.maxLevel) + " needs " + std::to_string(levels));
            CheckItems(row + " " + name, *list, IsDecimal, "a decimal number", problems);
        }
        const size_t prices = DataManager::GetArrayInJson(car.levelPrice).size();
        const size_t m = static_cast<size_t>(car.maxLevel);
        // For maxLevel 5, 9 or 10 prices are accepted. m is at least 1 here, so 2 * m - 1 cannot
        // wrap.
        if (prices != 2 * m - 1 && prices != 2 * m)
            problems.push_back(row + " levelPrice has " + std::to_string(prices) + " items; maxLevel " +
                               std::to_string(m) + " needs " + std::to_string(2 * m - 1) + " or " + std::to_string(2 * m));
        CheckItems(row + " levelPrice", car.levelPrice, IsInteger, "a plain integer", problems);
    }
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. Check spells the names out again in the same order; a new table has to be added in both
// places.
const std::vector<std::string>& DataTableChecker::TableNames() {
    static const std::vector<std::string> names = {"CarData", "LotteryCarData", "AwardCarData", "AwardData",
                                                   "PropData", "SucceedPropData", "AIData"};
    return names;
}

// CarData is loaded before the tables that hold car ids, and PropData before SucceedPropData,
// because the later rules need the row counts of the earlier tables.
std::vector<std::string> DataTableChecker::Check(const TextSource& source) {
    Problems problems;
    CarDataList cars;
    LotteryCarDataList lottery;
    AwardCarDataList awardCars;
    AwardDataList awards;
    PropDataList props;
    SucceedPropDataList gifts;
    AIDataList ai;

    const bool carsOk = Load(source, "CarData", cars, problems);
    if (carsOk) CheckCars(cars.carDataList, problems);
    const int carCount = static_cast<int>(cars.carDataList.size());
    // IsInteger has to come first: from_chars alone would read "3x" as 3 and report success. With
    // 8 cars, ids 0 to 7 pass.
    auto isCar = [&](const std::string& item) {
        int id = -1;
        return IsInteger(item) && std::from_chars(item.data(), item.data() + item.size(), id).ec == std::errc() &&
               id >= 0 && id < carCount;
    };

    // Load stands left of carsOk so that this table's own problems are reported even when CarData
    // failed; only the comparison of ids is dropped then.
    if (Load(source, "LotteryCarData", lottery, problems) && carsOk) {
        for (size_t i = 0; i < lottery.lotteryCarDataList.size(); ++i)
            CheckItems("LotteryCarData: row " + std::to_string(i) + " carID", lottery.lotteryCarDataList[i].carID, isCar,
                       "a car id of CarData", problems);
    }
    if (Load(source, "AwardCarData", awardCars, problems) && carsOk) {
        for (size_t i = 0; i < awardCars.awardCarDataList.size(); ++i) {
            const int id = awardCars.awardCarDataList[i].carid;
            if (id < 0 || id >= carCount)
                problems.push_back("AwardCarData: row " + std::to_string(i) + " carid " + std::to_string(id) +
                                   " is not a car of CarData");
        }
    }
    // The row count is looked at only after a successful load, so a missing table is not also
    // reported as too short. Extra rows are accepted.
    if (Load(source, "AwardData", awards, problems) &&
        static_cast<int>(awards.awardDataList.size()) < kBonusLevelCount)
        problems.push_back("AwardData: " + std::to_string(awards.awardDataList.size()) + " rows; every one of the " +
                           std::to_string(kBonusLevelCount) + " bonus levels needs one");
    const bool propsOk = Load(source, "PropData", props, problems);
    if (propsOk && props.propDataList.size() < 2)
        problems.push_back("PropData: " + std::to_string(props.propDataList.size()) +
                           " rows; row 0 (shield) and row 1 (charge) are needed");
    // propID is a row position in PropData: with 2 rows, 0 and 1 pass.
    if (Load(source, "SucceedPropData", gifts, problems) && propsOk) {
        for (size_t i = 0; i < gifts.succeedPropDataList.size(); ++i) {
            const int prop = gifts.succeedPropDataList[i].propID;
            if (prop < 0 || prop >= static_cast<int>(props.propDataList.size()))
                problems.push_back("SucceedPropData: row " + std::to_string(i) + " propID " + std::to_string(prop) +
                                   " is not a power-up of PropData");
        }
    }
    if (Load(source, "AIData", ai, problems)) {
        if (static_cast<int>(ai.aIDataList.size()) < kRaceCount)
            problems.push_back("AIData: " + std::to_string(ai.aIDataList.size()) + " rows; races 0 to " +
                               std::to_string(kRaceCount - 1) + " need one each");
        // Bad rows are summed up in one line instead of one each. If rows 3 and 7 are bad, the
        // line gives a count of 2 and names row 3.
        int bad = 0, first = -1;
        for (size_t i = 0; i < ai.aIDataList.size(); ++i) {
            const AIData& r = ai.aIDataList[i];
            // A minimum equal to its maximum is allowed. The maximum needs no test against zero,
            // since it may not lie below a minimum that is itself at least 0.
            if (r.ai1MIN < 0 || r.ai1MIN > r.ai1MAX || r.ai2MIN < 0 || r.ai2MIN > r.ai2MAX) {
                if (bad++ == 0) first = static_cast<int>(i);
            }
        }
        if (bad)
            problems.push_back("AIData: " + std::to_string(bad) + " rows break 0 <= ai1MIN <= ai1MAX and 0 <= ai2MIN <= " +
                               "ai2MAX, the first is row " + std::to_string(first));
    }
    return problems;
}

std::vector<std::string> DataTableChecker::CheckShipped() {
    return Check([](const std::string& table) -> std::optional<std::string> {
        const std::string path = "Data/" + table;
        // Asked quietly first (the text loader's extensions), so a missing table is reported
        // once, by the checker.
        Engine* engine = Engine::Current();
        // Without a current engine nothing can be located, so each table counts as missing.
        if (!engine || engine->resources().Locate(path, {".txt", ".json", ""}).empty()) return std::nullopt;
        const TextAsset* asset = Resources::Load<TextAsset>(path);
        // An asset that was located but does not load is reported as missing too.
        if (!asset) return std::nullopt;
        return asset->text;
    });
}

bool DataTableChecker::CheckAndCreateDataManager() {
    const std::vector<std::string> problems = CheckShipped();
    for (const std::string& p : problems) Debug::LogError("Game data: " + p);
    if (!problems.empty()) return false;
    // Called only for its effect of creating the object, after the check so that nothing is built
    // on tables that broke a rule.
    DataManager::Instance();
    return true;
}
