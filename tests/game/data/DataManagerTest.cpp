/*
 * Exercises DataManager against PlayerPrefs and the JSON tables: what building it stores and
 * copies, the rules for gold, power-ups and car unlocking, the nickname list, the child search and
 * start-up without tables. The object is a singleton built by the first dm() call, so a test that
 * needs a stored profile or other tables must set them before that call, or drop the instance with
 * ResetInstanceForTests and call dm() again. Results are read from two places, the fields of the
 * instance and the keys in PlayerPrefs; they can differ, because the fields are copies.
 */
#include <set>

#include "core/StaticConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/game/data/DataTest.h"

namespace {

const StaticConfig& Keys() { return StaticConfig::Instance(); }
// Values kept per car or per power-up have one key for each id. The expectations build them with
// StaticConfig::Key too, so these tests do not depend on the key format.
std::string Key(const std::string& base, int id) { return StaticConfig::Key(base, id); }

TEST_F(DataTest, FirstLaunchProfile) {
    DataManager& d = dm();
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(d.leve, 0);
    EXPECT_EQ(d.selectedCarID, 0);
    EXPECT_EQ(d.selectedCarColor, 0);
    EXPECT_EQ(d.lotteryCarNumberID, 0);
    EXPECT_EQ(d.jiangLiLevel, 0);
    EXPECT_TRUE(d.noMute);
    EXPECT_TRUE(d.zhenDongSwitch);
    EXPECT_EQ(d.palyerName, "Player");
    // Races count from 0, so a last race of 239 means 240 races, the size of aIData below; at two
    // races to a big level that gives 120 big levels.
    EXPECT_EQ(d.maxLevel, 239);
    EXPECT_EQ(d.maxBigLevel, 120);
    EXPECT_EQ(d.shiYongID, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19}));
    ASSERT_EQ(d.jiangLiBeiSHu.size(), 30u);
    EXPECT_EQ(d.jiangLiBeiSHu[2], 10);
    EXPECT_EQ(d.jiangLiBeiSHu[29], 10);
    // Power-up parameters come from the shipped PropData rows, not the defaults.
    EXPECT_EQ(d.huDunSpeed, d.propData[0].speed);
    EXPECT_EQ(d.huDunJuLi, d.propData[0].distance);
    EXPECT_EQ(d.chongFengSpeed, d.propData[1].speed);
    EXPECT_EQ(d.chongFengJuLi, d.propData[1].distance);
    EXPECT_EQ(d.carName.size(), 75u);
    EXPECT_EQ(d.aIData.size(), 240u);

    // Car 0 is owned with level 0 and colour 0; nothing else is stored.
    for (const std::string* base : {&Keys().unlockCarColor, &Keys().selectedCarColor, &Keys().unlockCarSpeed,
                                    &Keys().unlockCarAddSpeed}) {
        EXPECT_TRUE(PlayerPrefs::HasKey(Key(*base, 0))) << *base;
        // The default of -1 tells a stored 0 from an absent key, which would also read as 0 with a
        // default of 0.
        EXPECT_EQ(PlayerPrefs::GetInt(Key(*base, 0), -1), 0) << *base;
    }
    EXPECT_EQ(PlayerPrefs::GetInt(Key(Keys().unlockCar, 0)), 1);
    // Gold stays absent until the first GetGold or AddGold; GoldRules shows that the starting 150
    // is written by GetGold.
    EXPECT_FALSE(PlayerPrefs::HasKey(Keys().gold));
    EXPECT_FALSE(PlayerPrefs::HasKey(Key(Keys().propNumber, 0)));
    EXPECT_FALSE(PlayerPrefs::HasKey(Key(Keys().propNumber, 1)));
    EXPECT_FALSE(PlayerPrefs::HasKey(Key(Keys().unlockCar, 1)));
}

// Giving car 0 again would reset its speed level 2 and colour 3 to 0. The stored unlockCar key is
// what prevents that on the second start.
TEST_F(DataTest, ARelaunchKeepsCarZeroAsItWas) {
    dm();
    PlayerPrefs::SetInt(Key(Keys().unlockCarSpeed, 0), 2);
    PlayerPrefs::SetInt(Key(Keys().selectedCarColor, 0), 3);
    // Without the reset, dm() would return the old instance, whose selectedCarColor is still the 0
    // copied before the keys were changed.
    DataManager::ResetInstanceForTests();
    RestartEngine();
    DataManager& d = dm();
    EXPECT_EQ(PlayerPrefs::GetInt(Key(Keys().unlockCar, 0)), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(Key(Keys().unlockCarSpeed, 0)), 2);
    EXPECT_EQ(d.selectedCarColor, 3);
}

TEST_F(DataTest, StoredProfileIsCopiedOnceAtConstruction) {
    PlayerPrefs::SetInt(Keys().levelInfoKey, 7);
    PlayerPrefs::SetInt(Keys().zhenDong, 0);
    PlayerPrefs::SetInt(Keys().selectedCar, 3);
    // The colour is looked up under the selected car's id: selectedCar is 3, so the key for car 3
    // supplies the 2 expected below.
    PlayerPrefs::SetInt(Key(Keys().selectedCarColor, 3), 2);
    PlayerPrefs::SetInt(Key(Keys().selectedCarColor, 0), 1);  // not the selected car's
    PlayerPrefs::SetInt(Keys().lotteryCarNumber, 4);
    PlayerPrefs::SetInt(Keys().jiangLiLevel, 1);
    PlayerPrefs::SetString(Keys().playerName, "Zed");
    DataManager& d = dm();
    EXPECT_EQ(d.leve, 7);
    // yinXiao was not stored, so sound keeps its default of on, while the stored 0 turns zhenDong
    // off.
    EXPECT_TRUE(d.noMute);
    EXPECT_FALSE(d.zhenDongSwitch);
    EXPECT_EQ(d.selectedCarID, 3);
    EXPECT_EQ(d.selectedCarColor, 2);
    EXPECT_EQ(d.lotteryCarNumberID, 4);
    EXPECT_EQ(d.jiangLiLevel, 1);
    EXPECT_EQ(d.palyerName, "Zed");
    // Car 0 was not owned yet in this profile: it is given now, with colour 0.
    EXPECT_EQ(PlayerPrefs::GetInt(Key(Keys().selectedCarColor, 0)), 0);

    // A key written behind the instance's back does not reach the field: 9 is stored, but leve
    // keeps the 7 it copied.
    PlayerPrefs::SetInt(Keys().levelInfoKey, 9);
    EXPECT_EQ(dm().leve, 7);
}

TEST_F(DataTest, SwitchesAreOnOnlyForTheStoredValueOne) {
    // Both 2 and -1 count as off, so the rule is equality with 1 and not "anything but zero". Only
    // an absent key falls back to on.
    const struct {
        int stored;
        bool on;
    } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    for (const auto& tc : cases) {
        // The switches are read at construction, so each case needs a new instance, built by the
        // dm() call after the two writes.
        DataManager::ResetInstanceForTests();
        PlayerPrefs::SetInt(Keys().yinXiao, tc.stored);
        PlayerPrefs::SetInt(Keys().zhenDong, tc.stored);
        EXPECT_EQ(dm().noMute, tc.on) << tc.stored;
        EXPECT_EQ(dm().zhenDongSwitch, tc.on) << tc.stored;
    }
}

TEST_F(DataTest, GoldRules) {
    DataManager& d = dm();
    EventCounter gold;
    EventCenter::AddListener(EventTypeGame::UpdateGoldText, &gold, &EventCounter::On);

    // SubGold refuses while the key is absent, and creates nothing.
    EXPECT_FALSE(d.SubGold(1));
    EXPECT_TRUE(LogContains("金币不足"));
    EXPECT_FALSE(PlayerPrefs::HasKey(Keys().gold));

    // The first GetGold on an absent key stores 150 and returns it, without a broadcast.
    EXPECT_EQ(d.GetGold(), 150.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat(Keys().gold), 150.0f);
    EXPECT_EQ(gold.count, 0);
    EXPECT_TRUE(d.SubGold(150));  // exactly the stored amount
    // The key now exists with 0 in it, so GetGold does not hand out the starting 150 a second
    // time.
    EXPECT_EQ(d.GetGold(), 0.0f);
    EXPECT_EQ(gold.count, 1);
    // The first refusal logged the same text; without clearing, the next LogContains would pass on
    // the old line.
    ClearLogs();
    EXPECT_FALSE(d.SubGold(0.5f));
    EXPECT_TRUE(LogContains("金币不足"));
    // A refused payment changes nothing and so must not broadcast either.
    EXPECT_EQ(gold.count, 1);
    d.AddGold(2.5f);
    EXPECT_EQ(d.GetGold(), 2.5f);
    EXPECT_EQ(gold.count, 2);
}

// AddGold counts an absent key as 0, not as the starting amount: the result is 5 and not 155. From
// then on the key exists, and GetGold no longer adds the 150.
TEST_F(DataTest, AddGoldOnAnAbsentKeyStoresTheAmountAlone) {
    dm().AddGold(5);
    EXPECT_EQ(PlayerPrefs::GetFloat(Keys().gold), 5.0f);
    EXPECT_EQ(dm().GetGold(), 5.0f);
}

TEST_F(DataTest, AddPropAccumulatesAndBroadcasts) {
    EventCounter prop;
    EventCenter::AddListener(EventTypeGame::UpdateProp, &prop, &EventCounter::On);
    // Each call adds to the key of its own id, 2 + 2 = 4 for power-up 0 and 1 for power-up 1, and
    // broadcasts once, which makes three events.
    dm().AddProp(0, 2);
    dm().AddProp(0, 2);
    dm().AddProp(1, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(Key(Keys().propNumber, 0)), 4);
    EXPECT_EQ(PlayerPrefs::GetInt(Key(Keys().propNumber, 1)), 1);
    EXPECT_EQ(prop.count, 3);
}

TEST_F(DataTest, UnlockNewCarKeepsAnOwnedCarAndCreatesFiveKeysForANewOne) {
    // Car 5 is owned but has no colour key. If UnlockNewCar went past the ownership check, it
    // would create that key and set the speed level 3 back to 0.
    PlayerPrefs::SetInt(Key(Keys().unlockCar, 5), 1);
    PlayerPrefs::SetInt(Key(Keys().unlockCarSpeed, 5), 3);
    EventCounter unlock;
    EventCenter::AddListener(EventTypeGame::UpdateUnlockCar, &unlock, &EventCounter::On);
    DataManager& d = dm();

    d.UnlockNewCar(5);
    EXPECT_EQ(PlayerPrefs::GetInt(Key(Keys().unlockCarSpeed, 5)), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey(Key(Keys().unlockCarColor, 5)));

    d.UnlockNewCar(6);
    // Only the first element is spelled as std::pair: the list's element type is deduced from it,
    // and the braced ones convert to that type.
    for (const auto& [base, value] : {std::pair{&Keys().unlockCar, 1}, {&Keys().unlockCarColor, 0},
                                      {&Keys().selectedCarColor, 0}, {&Keys().unlockCarSpeed, 0},
                                      {&Keys().unlockCarAddSpeed, 0}}) {
        EXPECT_TRUE(PlayerPrefs::HasKey(Key(*base, 6))) << *base;
        EXPECT_EQ(PlayerPrefs::GetInt(Key(*base, 6), -1), value) << *base;
    }
    // Unlocking neither selects the new car nor broadcasts UpdateUnlockCar; a caller that wants
    // either has to do it itself.
    EXPECT_EQ(d.selectedCarID, 0);
    EXPECT_EQ(unlock.count, 0);
}

TEST_F(DataTest, CarNameRefillsOnlyWhenTwoOrFewerNamesAreLeft) {
    // The limit lies between 2 and 3. A list of 2 becomes 75 and not 77, so the refill replaces
    // the remaining names instead of appending to them.
    const struct {
        size_t before;
        size_t after;
    } cases[] = {{0, 75}, {1, 75}, {2, 75}, {3, 3}, {80, 80}};
    for (const auto& tc : cases) {
        dm().carName.assign(tc.before, "x");
        dm().CarName();
        EXPECT_EQ(dm().carName.size(), tc.after) << tc.before;
    }
    dm().carName.clear();
    dm().CarName();
    // Vector equality compares the order too, so the refill must not shuffle the names.
    EXPECT_EQ(dm().carName, DataManager::Nicknames());
}

TEST(NicknamesTest, SeventyFiveDistinctNamesInTwoScripts) {
    const std::vector<std::string>& names = DataManager::Nicknames();
    ASSERT_EQ(names.size(), 75u);
    // A set drops duplicates, so an equal size proves that all names differ.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 75u);
    int chinese = 0, latin = 0, digits = 0, underscores = 0, dots = 0, hyphens = 0, tabs = 0;
    for (const std::string& n : names) {
        bool ascii = true;
        // In UTF-8 the bytes of a non-ASCII character are 0x80 or more. The loop variable must be
        // unsigned: with a signed char those bytes are negative and would pass as below 0x80.
        for (unsigned char c : n) ascii = ascii && c < 0x80;
        ascii ? ++latin : ++chinese;
        auto has = [&](auto pred) { return std::any_of(n.begin(), n.end(), pred); };
        // has() yields a bool, so each counter counts names that contain the character, not its
        // occurrences. std::isdigit is undefined for negative values, hence the unsigned char.
        digits += has([](unsigned char c) { return std::isdigit(c); });
        underscores += has([](char c) { return c == '_'; });
        dots += has([](char c) { return c == '.'; });
        hyphens += has([](char c) { return c == '-'; });
        tabs += has([](char c) { return c == '\t'; });
        EXPECT_FALSE(n.empty());
    }
    EXPECT_EQ(chinese, 5);
    EXPECT_EQ(latin, 70);
    EXPECT_GE(digits, 3);
    EXPECT_GE(underscores, 3);
    EXPECT_GE(dots, 3);
    EXPECT_GE(hyphens, 3);
    // One name holds a real tab, so converting the list's tabs to spaces breaks this check.
    EXPECT_EQ(tabs, 1);
}

TEST_F(DataTest, FindDeepChildPrefersDirectChildrenAtEveryLevel) {
    // model
    //   body
    //     frame
    //       cheshen      (deep, in an earlier subtree)
    //     wheel/cap
    //   cheshen          (direct: wins)
    //   trim
    //     wheel
    //       cap          (later subtree)
    auto make = [](const char* name, GameObject* parent) {
        return GameObject::Create(name, parent ? parent->transform() : nullptr);
    };
    GameObject* model = make("model", nullptr);
    GameObject* body = make("body", model);
    GameObject* frame = make("frame", body);
    GameObject* deep = make("cheshen", frame);
    GameObject* bodyWheel = make("wheel", body);
    GameObject* bodyCap = make("cap", bodyWheel);
    GameObject* direct = make("cheshen", model);
    GameObject* trim = make("trim", model);
    make("cap", make("wheel", trim));
    // This sits on the path to bodyCap, so the two searches that expect bodyCap must pass through
    // an inactive object.
    bodyWheel->SetActive(false);  // inactive objects are searched too

    // A name may be a path, tried at each object on the way down: "wheel/cap" is not found under
    // model itself, but under body, whose subtree comes before trim. The starting object is no
    // candidate, so searching from deep finds nothing, and a null start gives null.
    const struct {
        GameObject* from;
        const char* name;
        GameObject* expected;
    } cases[] = {
        {model, "cheshen", direct},   {body, "cheshen", deep},     {model, "cap", bodyCap},
        {model, "wheel/cap", bodyCap}, {model, "frame/cheshen", deep}, {model, "missing", nullptr},
        {deep, "cheshen", nullptr},   {nullptr, "cheshen", nullptr},
    };
    for (const auto& tc : cases) {
        Transform* found = DataManager::FindDeepChild(tc.from, tc.name);
        EXPECT_EQ(found ? found->gameObject() : nullptr, tc.expected) << tc.name;
    }
}

TEST_F(DataTest, MissingAndBrokenTablesAreLoggedAndLeftEmpty) {
    TempDir emptyAssets;
    // The old engine is destroyed before its replacement is built on an asset folder with no
    // tables in it.
    engine_.reset();
    EngineConfig config = MakeConfig();
    config.assetsRoot = emptyAssets.path();
    engine_ = std::make_unique<Engine>(config);
    // AIData is the one table that exists, cut off in the middle, so it takes the parse error path
    // while the other six take the missing one.
    SetTable("AIData", "{\"aIDataList\": [");
    ClearLogs();

    DataManager& d = dm();
    for (const char* table : {"CarData", "LotteryCarData", "AwardCarData", "AwardData", "PropData", "SucceedPropData"})
        EXPECT_TRUE(ErrorContains(std::string("Can not find ") + table)) << table;
    EXPECT_TRUE(ErrorContains("Data/AIData: "));
    EXPECT_TRUE(d.carData.empty());
    EXPECT_TRUE(d.aIData.empty());
    EXPECT_EQ(d.chongFengSpeed, 3);  // defaults stay without PropData
    EXPECT_EQ(d.huDunJuLi, 10);
    EXPECT_EQ(d.carName.size(), 75u);
    // The profile is created even when no table could be loaded.
    EXPECT_EQ(PlayerPrefs::GetInt(Key(Keys().unlockCar, 0)), 1);
    // Car statistics of a car without a row answer 0 or empty, with a log line.
    EXPECT_EQ(d.SelectedCarSpeed(0), 0.0f);
    EXPECT_EQ(d.SelectedCarUpPrice(), "");
}

TEST_F(DataTest, CarRowsAreReachableById) {
    DataManager& d = dm();
    // The shipped list must reach at least id 19, the highest one in shiYongID.
    ASSERT_GE(d.carData.size(), 20u);
    // Ids equal to row positions let code index carData directly by car id.
    for (size_t i = 0; i < d.carData.size(); ++i) EXPECT_EQ(d.carData[i].id, static_cast<int>(i));
}

}  // namespace
