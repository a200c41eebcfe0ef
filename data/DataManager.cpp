/*
 * Builds the game's data model once and then serves it. The constructor reads the JSON tables into
 * vectors, then overlays the stored profile from PlayerPrefs on the field defaults. After that,
 * gold, power-up counts, car ownership and upgrade levels are read from and written to PlayerPrefs
 * on each call, while the statistics methods combine a stored level with a list text from the
 * car's row. Bad table or stored data is logged and replaced by a usable value, so callers get 0,
 * an empty string or a default. Changes to gold and power-ups are announced through EventCenter
 * after the store has been written.
 */
#include "data/DataManager.h"

#include <charconv>
#include <cmath>

#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataTable.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"

namespace {

// Items are parsed as they stand: the tables hold plain numbers without spaces.
float ParseDecimal(const std::string& item) {
    // from_chars ignores the locale, so the decimal point is a dot on every system. It also
    // accepts no leading blank and stops at the first foreign character.
    float value = 0;
    auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
    // The whole item must be consumed: "16.8" gives 16.8, but "16.8x" stops early and is logged
    // and read as 0. An empty item fails the same way.
    if (ec != std::errc() || end != item.data() + item.size()) {
        Debug::LogError("Not a decimal number: \"" + item + "\"");
        return 0;
    }
    return value;
}

// A stored value out of its range (a damaged or edited store) reads as the default,
// with one line, and is repaired: it would otherwise stop the game or break a race.
int StoredInt(const std::string& key, int lo, int hi, int def) {
    // A key never stored is normal on a first start, so the default is returned without a log line
    // and without creating the key.
    if (!PlayerPrefs::HasKey(key)) return def;
    const int v = PlayerPrefs::GetInt(key, def);
    if (v >= lo && v <= hi) return v;
    Debug::LogError("Stored " + key + " = " + std::to_string(v) + " is outside " + std::to_string(lo) + " to " +
                    std::to_string(hi) + "; using " + std::to_string(def));
    // Writing the default back means the same bad value is reported once, not on every later read.
    PlayerPrefs::SetInt(key, def);
    return def;
}

// The wrapper type W picks the JSON member and the record type, so one function serves all tables.
// The vector is replaced as a whole: after a missing or malformed file it ends up empty, and code
// that indexes a table must allow for that.
template <class W>
void LoadTable(DataManager& dm, const char* name, std::vector<typename W::Record>& into) {
    const std::string text = dm._LoadFile(name);
    W wrapper;
    std::string error;
    // An empty text was already logged by _LoadFile, so it is skipped here to avoid a second
    // message for the same cause.
    if (!text.empty() && !DataTable::Read(text, wrapper, &error))
        Debug::LogError(std::string("Data/") + name + ": " + error);
    into = std::move(W::List(wrapper));
}

}  // namespace

// The order matters: constants first, then tables, then the stored profile, because the allowed
// ranges of stored values depend on maxBigLevel and on the number of cars loaded.
DataManager::DataManager() {
    shiYongID = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19};
    jiangLiBeiSHu = {4, 4, 10, 4, 10, 7, 4, 10, 10, 4, 7, 7, 10, 4, 7, 4, 10, 7, 4, 4, 10, 7, 10, 4, 4, 7, 7, 10, 4, 10};
    palyerName = "Player";
    chongFengSpeed = 3;
    chongFengJuLi = 20;
    huDunSpeed = 4;
    huDunJuLi = 10;
    noMute = true;
    zhenDongSwitch = true;
    // Integer division, since two races (qualifier and final) form one big level: 239 / 2 = 119,
    // plus 1 gives 120.
    maxBigLevel = maxLevel / 2 + 1;

    LoadCarData();
    LoadLotteryCarData();
    LoadAwardCarData();
    LoadAwardData();
    LoadPorpData();
    LoadSucceedPropData();
    LoadAIData();

    const StaticConfig& keys = StaticConfig::Instance();
    // The field's own initial value is passed as the default, so the header stays the one place
    // where it is set.
    leve = StoredInt(keys.levelInfoKey, 0, maxLevel, leve);
    if (PlayerPrefs::HasKey(keys.yinXiao)) noMute = PlayerPrefs::GetInt(keys.yinXiao) == 1;
    if (PlayerPrefs::HasKey(keys.zhenDong)) zhenDongSwitch = PlayerPrefs::GetInt(keys.zhenDong) == 1;
    // The highest valid id is the last row of carData. With an empty table the upper bound is held
    // at 0, which keeps the range from becoming 0 to -1.
    selectedCarID = StoredInt(keys.selectedCar, 0, std::max(static_cast<int>(carData.size()) - 1, 0), selectedCarID);
    // The colour key carries the car id, so this must follow the line that settles selectedCarID.
    // Slots run from 0 to 3.
    selectedCarColor = StoredInt(StaticConfig::Key(keys.selectedCarColor, selectedCarID), 0, 3, selectedCarColor);
    lotteryCarNumberID = StoredInt(keys.lotteryCarNumber, 0, INT32_MAX, lotteryCarNumberID);
    jiangLiLevel = StoredInt(keys.jiangLiLevel, 0, maxBigLevel, jiangLiLevel);
    // The test is written as a negated "finite and not negative" so that NaN is caught too. A
    // missing key is left alone here; GetGold creates it with the same 150.
    if (const float gold = PlayerPrefs::GetFloat(keys.gold, -1); PlayerPrefs::HasKey(keys.gold) && !(std::isfinite(gold) && gold >= 0)) {
        Debug::LogError("Stored " + keys.gold + " is not an amount of 0 or more; using 150");
        PlayerPrefs::SetFloat(keys.gold, 150);
    }
    if (PlayerPrefs::HasKey(keys.playerName)) palyerName = PlayerPrefs::GetString(keys.playerName);

    // Row position decides the meaning: row 0 is the shield, row 1 the charge. Both must exist
    // before either is used, otherwise the defaults assigned at the top of the constructor stay in
    // force.
    if (propData.size() >= 2) {
        chongFengSpeed = propData[1].speed;
        chongFengJuLi = propData[1].distance;
        huDunSpeed = propData[0].speed;
        huDunJuLi = propData[0].distance;
    } else {
        Debug::LogError("PropData needs the shield and the charge rows; power-ups keep their defaults");
    }

    // Car 0 is the one every profile owns. On later starts the call returns at once, because its
    // key exists.
    UnlockNewCar(0);
    CarName();
}

// ---- Tables ----

void DataManager::LoadCarData() { LoadTable<CarDataList>(*this, "CarData", carData); }
void DataManager::LoadLotteryCarData() { LoadTable<LotteryCarDataList>(*this, "LotteryCarData", lotteryCarData); }
void DataManager::LoadAwardCarData() { LoadTable<AwardCarDataList>(*this, "AwardCarData", awardCarData); }
void DataManager::LoadAwardData() { LoadTable<AwardDataList>(*this, "AwardData", awardData); }
void DataManager::LoadPorpData() { LoadTable<PropDataList>(*this, "PropData", propData); }
void DataManager::LoadSucceedPropData() { LoadTable<SucceedPropDataList>(*this, "SucceedPropData", succeedPropData); }
void DataManager::LoadAIData() { LoadTable<AIDataList>(*this, "AIData", aIData); }

std::string DataManager::_LoadFile(const std::string& fileName) {
    const std::string path = "Data/" + fileName;
    const TextAsset* asset = Resources::Load<TextAsset>(path);
    if (!asset) {
        Debug::LogError("Can not find " + fileName + "(no text asset \"" + path + "\")");
        return "";
    }
    return asset->text;
}

std::vector<std::string> DataManager::GetArrayInJson(std::string_view str) {
    std::vector<std::string> items;
    if (str.size() < 2) {
        Debug::LogError("Not a bracketed list: \"" + std::string(str) + "\"");
        return items;
    }
    // The outer characters are dropped without looking at them, so the caller must pass a text
    // that really is bracketed.
    std::string_view rest = str.substr(1, str.size() - 2);
    for (;;) {
        const size_t comma = rest.find(',');
        // Without a further comma the length is npos and substr takes the remainder, so the last
        // item is added before the loop ends. "[a,b]" gives "a", then "b"; "[a,]" gives "a" and an
        // empty item.
        items.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return items;
}

// ---- Economy ----

void DataManager::AddGold(float number) {
    const std::string& key = StaticConfig::Instance().gold;
    const float amount = PlayerPrefs::HasKey(key) ? PlayerPrefs::GetFloat(key) + number : number;
    PlayerPrefs::SetFloat(key, amount);
    // Sent after the write, so a listener that reads the balance sees the new amount.
    EventCenter::Broadcast(EventTypeGame::UpdateGoldText);
}

bool DataManager::SubGold(float number) {
    const std::string& key = StaticConfig::Instance().gold;
    // An exact amount is enough: 150 gold pays a price of 150 and leaves 0. On refusal nothing is
    // written or broadcast, so callers must check the result before handing out goods.
    if (!PlayerPrefs::HasKey(key) || PlayerPrefs::GetFloat(key) < number) {
        Debug::Log("金币不足");
        return false;
    }
    PlayerPrefs::SetFloat(key, PlayerPrefs::GetFloat(key) - number);
    EventCenter::Broadcast(EventTypeGame::UpdateGoldText);
    return true;
}

float DataManager::GetGold() {
    const std::string& key = StaticConfig::Instance().gold;
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetFloat(key, 150);
    return PlayerPrefs::GetFloat(key);
}

void DataManager::AddProp(int propId, int number) {
    const std::string key = StaticConfig::Key(StaticConfig::Instance().propNumber, propId);
    PlayerPrefs::SetInt(key, PlayerPrefs::HasKey(key) ? PlayerPrefs::GetInt(key) + number : number);
    EventCenter::Broadcast(EventTypeGame::UpdateProp);
}

void DataManager::UnlockNewCar(int id) {
    const StaticConfig& keys = StaticConfig::Instance();
    // The ownership key guards the rest: without this return, giving a car twice would reset its
    // upgrades and colours to 0.
    if (PlayerPrefs::HasKey(StaticConfig::Key(keys.unlockCar, id))) return;
    PlayerPrefs::SetInt(StaticConfig::Key(keys.unlockCar, id), 1);
    PlayerPrefs::SetInt(StaticConfig::Key(keys.unlockCarColor, id), 0);
    PlayerPrefs::SetInt(StaticConfig::Key(keys.selectedCarColor, id), 0);
    PlayerPrefs::SetInt(StaticConfig::Key(keys.unlockCarSpeed, id), 0);
    PlayerPrefs::SetInt(StaticConfig::Key(keys.unlockCarAddSpeed, id), 0);
}

void DataManager::CarName() {
    if (carName.size() > 2) return;
    carName = Nicknames();
}

const std::vector<std::string>& DataManager::Nicknames() {
    static const std::vector<std::string> names = {
        "风驰电掣", "小飞侠", "追风少年", "夜行者", "闪电侠",
        "Ace", "Blaze_77", "Nitro.Kid", "Turbo-Tom", "Vroom",
        "Drift_King", "Max.Power", "Zoom99", "RedLine", "Skid-Mark",
        "Jet_Set", "Gear.Head", "Pit-Stop", "FullThrottle", "Apex_Hunter",
        "Lap.Dog", "Spark23", "Burnout", "Chicane-Charlie", "Rev_It_Up",
        "Mach.5", "Piston-Pete", "Quickie", "Roadrunner88", "Slipstream",
        "Torque_Lord", "V8.Vince", "Wheelie-Wes", "Xtreme_X", "Yellow.Flag",
        "Zigzag", "Boost_Junkie", "Clutch.Cat", "Dash-42", "Exhaust",
        "Flash_Gordo", "GoKart.Gus", "Hairpin", "Ignition-Ivy", "Jumpstart",
        "Kickdown_K", "Lightfoot", "Mileage.Mo", "NoBrakes", "Overtake-Olly",
        "Podium_P1", "Quarter.Mile", "Rally-Rae", "Speedy_G", "Tailgate",
        "Underdog.7", "Victory-Lap", "Warp_Drive", "Xenon", "Yaw.Rate",
        "Zero2Sixty", "Axle-Ace", "BlueFlag_3", "Coolant", "Downforce.D",
        "EagleEye-9", "Fuel_Injected", "GridRunner", "HeavyFoot.H", "Inline6",
        "Jolt-Jay", "Kerb_Crawler", "Launch.Control", "Mudguard", "Night\tRider",
    };
    return names;
}

// A match deep under an early child wins over a shallower one under a later sibling. With B/D/X
// and C/X below the target, a search for X returns B/D/X, because B's whole subtree is searched
// before C.
Transform* DataManager::FindDeepChild(Transform* _target, std::string_view _childName) {
    if (!_target) return nullptr;
    if (Transform* found = _target->Find(_childName)) return found;
    for (Transform* child : _target->children())
        if (Transform* found = FindDeepChild(child, _childName)) return found;
    return nullptr;
}

Transform* DataManager::FindDeepChild(GameObject* _target, std::string_view _childName) {
    return _target ? FindDeepChild(_target->transform(), _childName) : nullptr;
}

// ---- Car statistics ----

const CarData* DataManager::CarRow(int id) const {
    // The pointer refers into carData, so it is valid only until that table is loaded again.
    if (id >= 0 && id < static_cast<int>(carData.size())) return &carData[id];
    Debug::LogError("No CarData row for car " + std::to_string(id));
    return nullptr;
}

int DataManager::ReadLevel(const std::string& key, bool* existed) {
    // Taken before the key is created below, so the caller can still tell a new key from a stored
    // 0.
    const bool present = PlayerPrefs::HasKey(key);
    if (existed) *existed = present;
    // Far above any car's maxLevel; keeps level sums from overflowing.
    if (present) return StoredInt(key, 0, 1000, 0);
    Debug::LogError("没有找到Key" + key);
    PlayerPrefs::SetInt(key, 0);
    return 0;
}

namespace {

// Item `index` of a list text; a level past the list's end is outside the data contract,
// so it is logged and read as the last item instead of crashing.
float ItemAt(const std::string& list, int index) {
    const std::vector<std::string> items = DataManager::GetArrayInJson(list);
    // Only a text shorter than two characters yields no items, and GetArrayInJson has logged that
    // already.
    if (items.empty()) return 0;
    if (index < 0 || index >= static_cast<int>(items.size())) {
        Debug::LogError("Level " + std::to_string(index) + " is past the end of " + list);
        index = index < 0 ? 0 : static_cast<int>(items.size()) - 1;
    }
    return ParseDecimal(items[index]);
}

// The lists run from level 0 to maxLevel, so the last item is the value at full upgrade.
float LastItem(const std::string& list) {
    const std::vector<std::string> items = DataManager::GetArrayInJson(list);
    return items.empty() ? 0 : ParseDecimal(items.back());
}

}  // namespace

// Looking ahead stops at the top level. For a list of three items and `last` 1, level 1 reads item
// 2, while level 2 stays on item 2 instead of running past the end. A missing key counts as level
// 0, so `last` itself is the index.
float DataManager::ItemWithLookAhead(const std::string& list, const std::string& key, int last) {
    bool existed = false;
    const int level = ReadLevel(key, &existed);
    if (!existed) return ItemAt(list, last);
    const int count = static_cast<int>(GetArrayInJson(list).size());
    return ItemAt(list, level < count - 1 ? level + last : level);
}

float DataManager::SelectedCarSpeed(int last) {
    const CarData* row = CarRow(selectedCarID);
    if (!row) return 0;
    return ItemWithLookAhead(row->speed, StaticConfig::Key(StaticConfig::Instance().unlockCarSpeed, selectedCarID), last);
}

float DataManager::SelectedCarAddSpeed(int last) {
    const CarData* row = CarRow(selectedCarID);
    if (!row) return 0;
    return ItemWithLookAhead(row->addSpeed, StaticConfig::Key(StaticConfig::Instance().unlockCarAddSpeed, selectedCarID), last);
}

float DataManager::SelectedCarSubSpeed() {
    const CarData* row = CarRow(selectedCarID);
    if (!row) return 0;
    // Braking has no level of its own; it rises with the acceleration level.
    const int level = ReadLevel(StaticConfig::Key(StaticConfig::Instance().unlockCarAddSpeed, selectedCarID), nullptr);
    return ItemAt(row->subSpeed, level);
}

float DataManager::TryCarSpeed(int id) {
    const CarData* row = CarRow(id);
    return row ? LastItem(row->speed) : 0;
}

float DataManager::TryCarAddSpeed(int id) {
    const CarData* row = CarRow(id);
    return row ? LastItem(row->addSpeed) : 0;
}

float DataManager::TryCarSubSpeed(int id) {
    const CarData* row = CarRow(id);
    return row ? LastItem(row->subSpeed) : 0;
}

std::string DataManager::SelectedCarUpPrice() { return IDCarUpPrice(selectedCarID); }

std::string DataManager::IDCarUpPrice(int CarID) {
    const CarData* row = CarRow(CarID);
    if (!row) return "";
    const StaticConfig& keys = StaticConfig::Instance();
    // Acceleration first, so both keys exist afterwards whatever happens.
    const int a = ReadLevel(StaticConfig::Key(keys.unlockCarAddSpeed, CarID), nullptr);
    const int s = ReadLevel(StaticConfig::Key(keys.unlockCarSpeed, CarID), nullptr);
    const std::vector<std::string> prices = GetArrayInJson(row->levelPrice);
    // Prices are indexed by the sum of both levels: speed 2 and acceleration 1 read item 3. A sum
    // past the list's end returns "", meaning nothing is left to buy.
    const int k = s + a;
    return k >= 0 && k < static_cast<int>(prices.size()) ? prices[k] : "";
}

std::vector<std::string> DataManager::SelectedCarColorName() {
    const CarData* row = CarRow(selectedCarID);
    return row ? GetArrayInJson(row->unlockColor) : std::vector<std::string>{};
}

std::vector<Color> DataManager::SelectedCarUnlockColor() {
    std::vector<Color> colors;
    for (const std::string& item : SelectedCarColorName()) {
        Color c = Color::magenta();
        if (!ColorUtility::TryParseHtmlString("#" + item, c))
            Debug::LogError("Not a colour: \"" + item + "\" of car " + std::to_string(selectedCarID));
        // A colour is added even when its text can't be parsed, so positions in the result keep
        // matching the colour slots.
        colors.push_back(c);
    }
    return colors;
}

// Changes only the stored levels; it takes no gold and sends no event. With maxLevel 2, levels 0/0
// go to 1/1, then 2/2, and the next call returns false. A price must be looked up before this
// call, since the level sum moves with it.
bool DataManager::UpgradeStep(int carId) {
    const CarData* row = CarRow(carId);
    if (!row) return false;
    const StaticConfig& keys = StaticConfig::Instance();
    const std::string speedKey = StaticConfig::Key(keys.unlockCarSpeed, carId);
    const std::string addKey = StaticConfig::Key(keys.unlockCarAddSpeed, carId);
    const int m = row->maxLevel;
    const int s = PlayerPrefs::GetInt(speedKey);
    const int a = PlayerPrefs::GetInt(addKey);
    if (s < m) {
        if (a < m) PlayerPrefs::SetInt(addKey, a + 1);
        PlayerPrefs::SetInt(speedKey, s + 1);
    } else if (a < m) {
        // Reached when speed is at the top but acceleration lags: with maxLevel 5, speed 5 and
        // acceleration 3 become 5 and 4.
        PlayerPrefs::SetInt(addKey, a + 1);
    } else {
        Debug::LogError("两个等级都满级了这里应该不能点击");
        return false;
    }
    return true;
}
