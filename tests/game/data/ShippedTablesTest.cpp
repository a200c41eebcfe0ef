/*
 * Loads the shipped tables through DataManager and checks relations between rows and between
 * tables, which a change to a single number can break. Decimals and Integers turn the list texts
 * inside a row into numbers, and Rising checks their order. The tests only read from the instance
 * that dm() builds.
 */
#include <algorithm>
#include <set>

#include "tests/game/data/DataTest.h"

// The balance the later parts of the game are built on: what the garage, the lottery,
// the bonus level and the race set-up expect of the shipped tables.
namespace {

std::vector<float> Decimals(const std::string& list) {
    std::vector<float> out;
    // std::stof throws on an item that does not start with a number, which fails the calling test.
    for (const std::string& item : DataManager::GetArrayInJson(list)) out.push_back(std::stof(item));
    return out;
}

std::vector<int> Integers(const std::string& list) {
    std::vector<int> out;
    // std::stoi stops at the first character that is not a digit, so "12.5" would count as 12
    // here; DataTableChecker is what rejects such prices.
    for (const std::string& item : DataManager::GetArrayInJson(list)) out.push_back(std::stoi(item));
    return out;
}

// Looks for a neighbour pair whose left value is greater than or equal to the right one. 17, 18,
// 18 stops at the last pair and is not rising; a list of one item is.
bool Rising(const std::vector<float>& v) { return std::adjacent_find(v.begin(), v.end(), std::greater_equal<>()) == v.end(); }

class ShippedTablesTest : public DataTest {};

TEST_F(ShippedTablesTest, CarsCoverEveryRouteAndStayInsideTheBars) {
    const DataManager& d = dm();
    ASSERT_GE(d.carData.size(), 20u);
    EXPECT_EQ(d.carData[0].type, 1);
    std::set<std::string> names;
    std::map<int, int> perType;
    for (const CarData& car : d.carData) {
        SCOPED_TRACE("car " + std::to_string(car.id));
        names.insert(car.name);
        ++perType[car.type];
        EXPECT_GE(car.maxLevel, 5);
        EXPECT_LE(car.maxLevel, 10);
        const auto speed = Decimals(car.speed), add = Decimals(car.addSpeed), sub = Decimals(car.subSpeed);
        EXPECT_TRUE(Rising(speed) && Rising(add) && Rising(sub));
        // Because the lists rise, the first item is the smallest and the last the largest, so
        // comparing the two ends with the limits covers every level.
        EXPECT_GE(speed.front(), d.carMinSpeed);
        EXPECT_LE(speed.back(), d.carMaxSpeed);
        EXPECT_GE(add.front(), d.carMinAddSpeed);
        EXPECT_LE(add.back(), d.carMaxAddSpeed);
        const auto prices = Integers(car.levelPrice);
        // The prices are converted to float only to reuse Rising. Floats hold whole numbers
        // exactly up to 16,777,216; above that, two close prices could compare as equal.
        EXPECT_TRUE(Rising(std::vector<float>(prices.begin(), prices.end())));
        EXPECT_GT(prices.front(), 0);
        if (car.type == 3) {
            EXPECT_GE(car.achievement, 1);
            EXPECT_LE(car.achievement, d.maxBigLevel);
        }
    }
    EXPECT_EQ(names.size(), d.carData.size());
    // operator[] adds a 0 for a type that no car has, so a missing type fails the check like one
    // with too few cars.
    for (int type = 1; type <= 4; ++type) EXPECT_GE(perType[type], 3) << "type " << type;
    for (int id : d.shiYongID) EXPECT_LT(id, static_cast<int>(d.carData.size()));
}

TEST_F(ShippedTablesTest, FasterCarsCostMore) {
    const DataManager& d = dm();
    // Compares each car with every other in both directions, top speed against the price of the
    // first upgrade. Cars of equal top speed put no demand on each other, and a faster car may
    // cost the same.
    for (const CarData& a : d.carData)
        for (const CarData& b : d.carData)
            if (Decimals(a.speed).back() > Decimals(b.speed).back()) {
                EXPECT_GE(Integers(a.levelPrice).front(), Integers(b.levelPrice).front()) << a.id << " vs " << b.id;
            }
}

TEST_F(ShippedTablesTest, EveryLotteryRowStillHasALockedCar) {
    const DataManager& d = dm();
    // With no rows the loop below would pass without checking anything.
    ASSERT_FALSE(d.lotteryCarData.empty());
    std::set<int> otherRoutes = {0};  // owned from the start, or given by levels and bonus levels
    for (const CarData& car : d.carData)
        if (car.type == 2 || car.type == 3) otherRoutes.insert(car.id);
    for (const AwardCarData& award : d.awardCarData) otherRoutes.insert(award.carid);
    for (size_t r = 0; r < d.lotteryCarData.size(); ++r) {
        const auto ids = Integers(d.lotteryCarData[r].carID);
        const std::set<int> mine(ids.begin(), ids.end());
        for (int id : mine) EXPECT_EQ(otherRoutes.count(id), 0u) << "row " << r << " car " << id;
        // Worst case: every earlier draw that could take one of these cars did.
        size_t takers = 0;
        // Counts the earlier rows that share at least one car with this row, at one car per draw.
        // Three cars here and two such rows still leave one locked; with three such rows the
        // player could find none.
        for (size_t j = 0; j < r; ++j) {
            const auto earlier = Integers(d.lotteryCarData[j].carID);
            takers += std::any_of(earlier.begin(), earlier.end(), [&](int id) { return mine.count(id) > 0; });
        }
        EXPECT_GT(mine.size(), takers) << "row " << r;
        // The first row has no predecessor, and r - 1 would wrap around for an unsigned 0.
        if (r > 0) {
            EXPECT_GT(d.lotteryCarData[r].price, d.lotteryCarData[r - 1].price) << "row " << r;
        }
    }
}

TEST_F(ShippedTablesTest, BonusLevelsRewardEveryOneOfThem) {
    const DataManager& d = dm();
    const int bonusLevels = d.maxBigLevel / d.jiangLiTiaoJian;
    ASSERT_GE(static_cast<int>(d.awardData.size()), bonusLevels);
    std::set<int> numbers;
    for (const AwardData& a : d.awardData) {
        EXPECT_GE(a.number, 1);
        EXPECT_LE(a.number, 6);
        numbers.insert(a.number);
        for (int gold : {a.gold1, a.gold2, a.gold3, a.gold4, a.gold5, a.gold6}) EXPECT_GT(gold, 0) << a.id;
    }
    // Each number lies between 1 and 6, so six different ones mean that every value occurs.
    EXPECT_EQ(numbers.size(), 6u);

    std::set<int> giftCars;
    for (const CarData& car : d.carData)
        if (car.type == 2) giftCars.insert(car.id);
    std::set<int> awardCars;
    for (size_t i = 0; i < d.awardCarData.size(); ++i) {
        awardCars.insert(d.awardCarData[i].carid);
        // Conditions count bonus levels from 0, as the check on the first row shows, so the last
        // valid one is bonusLevels - 1.
        EXPECT_LT(d.awardCarData[i].condition, bonusLevels);
        if (i > 0) {
            // Strictly rising conditions also rule out two cars for the same bonus level.
            EXPECT_GT(d.awardCarData[i].condition, d.awardCarData[i - 1].condition);
        }
    }
    // Set equality works both ways: no type 2 car without an award row, and no award row for a car
    // of another type.
    EXPECT_EQ(awardCars, giftCars);
    EXPECT_EQ(d.awardCarData.front().condition, 0);
}

TEST_F(ShippedTablesTest, PowerUpsAndGifts) {
    const DataManager& d = dm();
    ASSERT_EQ(d.propData.size(), 2u);
    for (const PropData& p : d.propData) {
        EXPECT_GT(p.speed, 0);
        EXPECT_GT(p.distance, 0);
        EXPECT_GT(p.useCoin, 0);
    }
    EXPECT_GT(d.propData[0].guide, 0);                       // the shield comes early...
    // With the shield at 2, the charge must come at 4 or later, so the two are never introduced in
    // neighbouring races.
    EXPECT_GT(d.propData[1].guide, d.propData[0].guide + 1); // ...the charge a few races later
    EXPECT_LT(d.propData[1].guide, 20);

    ASSERT_GE(d.succeedPropData.size(), 2u);
    std::set<int> props;
    for (const SucceedPropData& g : d.succeedPropData) {
        props.insert(g.propID);
        EXPECT_GE(g.numper, 1);
    }
    EXPECT_EQ(props, (std::set<int>{0, 1}));
}

TEST_F(ShippedTablesTest, OpponentsGrowHarderRaceByRace) {
    const DataManager& d = dm();
    ASSERT_EQ(d.aIData.size(), 240u);
    for (size_t i = 0; i < d.aIData.size(); ++i) {
        const AIData& r = d.aIData[i];
        EXPECT_EQ(r.levelID, static_cast<int>(i));
        EXPECT_LE(r.ai1MIN, r.ai1MAX);
        EXPECT_LE(r.ai2MIN, r.ai2MAX);
        // A big level consists of two races, a qualifier and a final, so race 7 is compared with
        // race 5 and not with 6. Starting at 2 also keeps i - 2 from wrapping around.
        if (i >= 2) {  // never easier than the same kind of race before it
            const AIData& p = d.aIData[i - 2];
            // Lower numbers mean fewer mistakes and so a harder opponent, hence "less or equal".
            EXPECT_LE(r.ai1MAX, p.ai1MAX) << i;
            EXPECT_LE(r.ai1MIN, p.ai1MIN) << i;
            EXPECT_LE(r.ai2MAX, p.ai2MAX) << i;
            EXPECT_LE(r.ai2MIN, p.ai2MIN) << i;
        }
    }
    // Forgiving at the start: a leading opponent may misjudge an obstacle's first attempts.
    EXPECT_GE(d.aIData.front().ai1MAX, 1);
    EXPECT_GE(d.aIData.front().ai2MAX, 1);
    // Hard at the end: no mistake is promised, one at most is handed out.
    EXPECT_EQ(d.aIData.back().ai1MIN, 0);
    EXPECT_EQ(d.aIData.back().ai2MIN, 0);
    EXPECT_LE(d.aIData.back().ai1MAX, 1);
    EXPECT_LE(d.aIData.back().ai2MAX, 1);
    // The checks in the loop would accept a table that never changes; this one demands a real drop
    // from the first race to the last.
    EXPECT_LT(d.aIData.back().ai1MAX, d.aIData.front().ai1MAX);
}

}  // namespace
