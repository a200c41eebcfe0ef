/*
 * Checks how DataManager turns stored upgrade levels into a car's speed, acceleration, braking and
 * next price, and how an upgrade step raises those levels. The fixture installs a small car table
 * and selects car 1; tests then write levels to PlayerPrefs and read the results through the
 * manager. A missing level key is itself a case: reading it logs an error and stores 0, so tests
 * that need a clean log set both levels first. Trial cars and colours are read without levels.
 */
#include "core/StaticConfig.h"
#include "tests/game/data/DataTest.h"

namespace {

std::string SpeedKey(int id) { return StaticConfig::Key(StaticConfig::Instance().unlockCarSpeed, id); }
std::string AddKey(int id) { return StaticConfig::Key(StaticConfig::Instance().unlockCarAddSpeed, id); }

// Car 1 (not owned, so it has no level keys): three levels of speed, acceleration and
// braking, ten prices. Car 2 has an empty price list.
class CarStatsTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        const std::string prices = "[100,110,120,130,140,150,160,170,180,190]";
        SetTable("CarData", TableJson("carDataList",
                                      {ObjectJson(CarMembers(0, 2, "[17,18,19]", "[40,41,42]", "[30,31,32]", "[1,2,3]")),
                                       ObjectJson(CarMembers(1, 5, "[18,19,20]", "[40,45,50]", "[30,31,32]", prices,
                                                             "[FF0000,00ff80,0000FF]")),
                                       ObjectJson(CarMembers(2, 2, "[18,19,20]", "[40,45,50]", "[30,31,32]", "[]"))}));
        // The SelectedCar methods take no car id, so this choice makes them read car 1.
        dm().selectedCarID = 1;
        ClearLogs();
    }
    // Writes both keys, so later reads find them and neither log nor repair anything.
    void SetLevels(int id, int speed, int add) {
        PlayerPrefs::SetInt(SpeedKey(id), speed);
        PlayerPrefs::SetInt(AddKey(id), add);
    }
};

using Stat = float (DataManager::*)(int);

// The index is level plus `last`, held at the top item: level 1 with last 1 reads item 2, which is
// 20, and level 2 with last 1 stays there.
TEST_F(CarStatsTest, LookAheadIndexRules) {
    const struct {
        Stat stat;
        std::string (*key)(int);
        const char* values;  // for the messages only
        int level;           // -1: key absent
        int last;
        float expected;
    } cases[] = {
        {&DataManager::SelectedCarSpeed, SpeedKey, "18,19,20", 0, 0, 18},
        {&DataManager::SelectedCarSpeed, SpeedKey, "18,19,20", 0, 1, 19},
        {&DataManager::SelectedCarSpeed, SpeedKey, "18,19,20", 1, 1, 20},
        {&DataManager::SelectedCarSpeed, SpeedKey, "18,19,20", 2, 0, 20},
        {&DataManager::SelectedCarSpeed, SpeedKey, "18,19,20", 2, 1, 20},  // top level: no look-ahead
        {&DataManager::SelectedCarSpeed, SpeedKey, "18,19,20", -1, 0, 18},
        {&DataManager::SelectedCarSpeed, SpeedKey, "18,19,20", -1, 1, 19},  // repaired: index is `last`
        {&DataManager::SelectedCarAddSpeed, AddKey, "40,45,50", 0, 1, 45},
        {&DataManager::SelectedCarAddSpeed, AddKey, "40,45,50", 2, 1, 50},
        {&DataManager::SelectedCarAddSpeed, AddKey, "40,45,50", -1, 1, 45},
    };
    for (const auto& tc : cases) {
        // An earlier case may have set or repaired this key, so it is removed to make the -1 cases
        // start without one.
        PlayerPrefs::DeleteKey(tc.key(1));
        if (tc.level >= 0) PlayerPrefs::SetInt(tc.key(1), tc.level);
        ClearLogs();
        EXPECT_EQ((dm().*tc.stat)(tc.last), tc.expected) << tc.values << " level " << tc.level << " last " << tc.last;
        if (tc.level < 0) {
            ASSERT_EQ(errors().size(), 1u);
            EXPECT_EQ(errors()[0], "没有找到Key" + tc.key(1));
            EXPECT_TRUE(PlayerPrefs::HasKey(tc.key(1)));
            // The fallback of -1 separates a stored 0 from a key that is still missing.
            EXPECT_EQ(PlayerPrefs::GetInt(tc.key(1), -1), 0);
        } else {
            EXPECT_TRUE(errors().empty());
        }
    }
}

// Braking has no level key of its own. With speed 2 and acceleration 1 it stays at 31, where
// following the speed level would give 32.
TEST_F(CarStatsTest, BrakingFollowsTheAccelerationLevelOnly) {
    EXPECT_EQ(dm().SelectedCarSubSpeed(), 30.0f);  // repaired
    EXPECT_TRUE(PlayerPrefs::HasKey(AddKey(1)));
    SetLevels(1, 0, 1);
    EXPECT_EQ(dm().SelectedCarSubSpeed(), 31.0f);
    SetLevels(1, 2, 1);
    EXPECT_EQ(dm().SelectedCarSubSpeed(), 31.0f);
    SetLevels(1, 2, 2);
    EXPECT_EQ(dm().SelectedCarSubSpeed(), 32.0f);
}

// Levels 3 and 2 read item 5, "150"; 4 and 5 read the last item, "190". A sum of 10 is past the
// end and gives an empty string, as does the empty list of car 2 at any level tried.
TEST_F(CarStatsTest, PriceIsIndexedByTheLevelSum) {
    const struct {
        int car, speed, add;
        const char* price;
    } cases[] = {
        {1, 0, 0, "100"}, {1, 3, 2, "150"}, {1, 4, 5, "190"}, {1, 5, 5, ""}, {2, 0, 0, ""}, {2, 1, 0, ""},
    };
    for (const auto& tc : cases) {
        SetLevels(tc.car, tc.speed, tc.add);
        EXPECT_EQ(dm().IDCarUpPrice(tc.car), tc.price) << tc.car << ": " << tc.speed << "+" << tc.add;
    }
    // The loop left car 1 at 5 and 5, where no price remains, so its levels are set again.
    SetLevels(1, 3, 2);
    EXPECT_EQ(dm().SelectedCarUpPrice(), "150");
    EXPECT_TRUE(errors().empty());
}

// The order of the two errors shows that the acceleration key is read before the speed key. Both
// are then stored as 0, so the sum is 0 and the first price applies.
TEST_F(CarStatsTest, PriceOfACarWithoutKeysCreatesBothAccelerationFirst) {
    EXPECT_EQ(dm().IDCarUpPrice(1), "100");
    EXPECT_EQ(errors(), (std::vector<std::string>{"没有找到Key" + AddKey(1), "没有找到Key" + SpeedKey(1)}));
    EXPECT_EQ(PlayerPrefs::GetInt(SpeedKey(1), -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(AddKey(1), -1), 0);
}

// A trial reads the last item of each list whatever the stored levels are, so it neither needs nor
// repairs a key.
TEST_F(CarStatsTest, TrialCarsRunAtTheirTopLevelAndTouchNoKey) {
    EXPECT_EQ(dm().TryCarSpeed(1), 20.0f);
    EXPECT_EQ(dm().TryCarAddSpeed(1), 50.0f);
    EXPECT_EQ(dm().TryCarSubSpeed(1), 32.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey(SpeedKey(1)));
    EXPECT_FALSE(PlayerPrefs::HasKey(AddKey(1)));
    // Car 0 is owned at level 0: the trial still gives the last items.
    EXPECT_EQ(dm().TryCarSpeed(0), 19.0f);
    EXPECT_EQ(dm().TryCarSubSpeed(0), 32.0f);
    EXPECT_TRUE(errors().empty());
}

TEST_F(CarStatsTest, ColoursOfTheSelectedCar) {
    // The names keep the letter case of the table, while the parsed colours below accept either
    // case: "00ff80" becomes 0, 255, 128.
    EXPECT_EQ(dm().SelectedCarColorName(), (std::vector<std::string>{"FF0000", "00ff80", "0000FF"}));
    const std::vector<Color> colors = dm().SelectedCarUnlockColor();
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[0], Color(1, 0, 0, 1));
    EXPECT_EQ(colors[1], Color::FromBytes(0, 255, 128));
    EXPECT_EQ(colors[2], Color(0, 0, 1, 1));
}

// One step raises each level that is below the car's maximum of 5. From 2 and 5 only speed moves,
// to 3; from 5 and 5 nothing moves, and the step returns false and logs an error.
TEST_F(CarStatsTest, UpgradeStepClimbsBothLevelsThenTheOther) {
    const struct {
        int speed, add;
        int speedAfter, addAfter;
        bool raised;
    } cases[] = {
        {0, 0, 1, 1, true}, {4, 4, 5, 5, true}, {4, 5, 5, 5, true}, {2, 5, 3, 5, true},
        {5, 3, 5, 4, true}, {5, 4, 5, 5, true}, {5, 5, 5, 5, false},
    };
    for (const auto& tc : cases) {
        SetLevels(1, tc.speed, tc.add);
        ClearLogs();
        EXPECT_EQ(dm().UpgradeStep(1), tc.raised) << tc.speed << "," << tc.add;
        EXPECT_EQ(PlayerPrefs::GetInt(SpeedKey(1)), tc.speedAfter) << tc.speed << "," << tc.add;
        EXPECT_EQ(PlayerPrefs::GetInt(AddKey(1)), tc.addAfter) << tc.speed << "," << tc.add;
        EXPECT_EQ(ErrorContains("两个等级都满级了这里应该不能点击"), !tc.raised);
    }
}

TEST_F(CarStatsTest, EvenUpgradesPayEveryOtherPriceAndEndAtTwiceTheTopLevel) {
    // maxLevel 5 with 10 prices: the steps pay items 0, 2, 4, 6, 8, then nothing is left.
    SetLevels(1, 0, 0);
    std::vector<std::string> paid;
    // Each step from equal levels adds 2 to the sum. After five steps the sum is 10, the price
    // comes back empty and the loop ends.
    for (std::string price = dm().IDCarUpPrice(1); !price.empty(); price = dm().IDCarUpPrice(1)) {
        paid.push_back(price);
        // Stops the test if a step fails; with the levels unchanged, the same price would come
        // back without end.
        ASSERT_TRUE(dm().UpgradeStep(1));
    }
    EXPECT_EQ(paid, (std::vector<std::string>{"100", "120", "140", "160", "180"}));
    EXPECT_EQ(PlayerPrefs::GetInt(SpeedKey(1)) + PlayerPrefs::GetInt(AddKey(1)), 10);
}

}  // namespace
