/*
 * Runs DataTableChecker over small tables built in memory, then over the shipped ones and over
 * files in a temporary folder. BuildValidTables makes a set that passes; the failing cases copy
 * it, replace or remove tables and hand the copy to CheckWith, which serves it to the checker
 * through a callback. Because everything else in the copy is valid, the expected problems can be
 * counted exactly. The tests on DataTest go through an engine, and the last one also covers the
 * step from a passed check to the creation of DataManager.
 */
#include <filesystem>
#include <fstream>
#include <map>

#include "core/StaticConfig.h"
#include "data/DataTableChecker.h"
#include "tests/game/data/DataTest.h"

namespace {

// The smallest set of tables that holds every invariant.
std::map<std::string, std::string> BuildValidTables() {
    // Makes n rows that differ only in id. The "0" the callers pass is overwritten by With, since
    // ids must equal row positions.
    auto rows = [](int n, const Members& members) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(ObjectJson(With(members, "id", std::to_string(i))));
        return out;
    };
    std::vector<std::string> ai;
    for (int i = 0; i < DataTableChecker::kRaceCount; ++i)
        ai.push_back(ObjectJson({{"levelID", std::to_string(i)}, {"ai1MIN", "0"}, {"ai1MAX", "1"}, {"ai2MIN", "0"}, {"ai2MAX", "2"}}));
    // The sizes depend on each other: a car with maxLevel 1 needs maxLevel + 1 = 2 items in speed,
    // addSpeed and subSpeed, and 1 or 2 prices. With a single car, the lottery and award rows can
    // refer only to car 0.
    return {
        {"CarData", TableJson("carDataList", {ObjectJson(CarMembers(0, 1, "[17,18]", "[40,41]", "[40,41]", "[100]"))})},
        {"LotteryCarData", TableJson("lotteryCarDataList", {ObjectJson({{"id", "0"}, {"price", "100"}, {"carID", "\"[0]\""}})})},
        {"AwardCarData", TableJson("awardCarDataList", {ObjectJson({{"id", "0"}, {"carid", "0"}, {"condition", "0"}})})},
        {"AwardData", TableJson("awardDataList", rows(DataTableChecker::kBonusLevelCount,
                                                       {{"id", "0"}, {"number", "3"}, {"gold1", "1"}, {"gold2", "2"},
                                                        {"gold3", "3"}, {"gold4", "4"}, {"gold5", "5"}, {"gold6", "6"}}))},
        {"PropData", TableJson("propDataList", rows(2, {{"id", "0"}, {"name", "\"p\""}, {"speed", "4"}, {"distance", "10"},
                                                         {"useCoin", "60"}, {"guide", "2"}}))},
        {"SucceedPropData", TableJson("succeedPropDataList", {ObjectJson({{"id", "0"}, {"propID", "0"}, {"numper", "1"}})})},
        {"AIData", TableJson("aIDataList", ai)},
    };
}

const std::map<std::string, std::string>& ValidTables() {
    // Built on first use and shared by the tests, so a test that alters a table must work on a
    // copy.
    static const std::map<std::string, std::string> tables = BuildValidTables();
    return tables;
}

std::vector<std::string> CheckWith(const std::map<std::string, std::string>& tables) {
    return DataTableChecker::Check([&](const std::string& name) -> std::optional<std::string> {
        auto it = tables.find(name);
        // nullopt stands for a table without an asset, as opposed to an asset whose text is empty.
        if (it == tables.end()) return std::nullopt;
        return it->second;
    });
}

std::string Car(const Members& members) { return TableJson("carDataList", {ObjectJson(members)}); }
// A valid row as the base for the CarData cases. With takes its list by value, so a case changes
// one member and leaves kCar as it is.
const Members kCar = CarMembers(0, 1, "[17,18]", "[40,41]", "[40,41]", "[100]");

TEST(DataTableCheckerTest, SmallestValidSetPasses) { EXPECT_EQ(CheckWith(ValidTables()), std::vector<std::string>{}); }

TEST(DataTableCheckerTest, EachBrokenInvariantGivesOneLineNamingTheTable) {
    // Values passed to With are raw JSON, so a string value carries its own escaped quotes. An
    // empty value removes the member, as for "sort", and an unknown name is appended, as for
    // "colour". The colour "#FFFFF" has six characters, so a check of the length alone would let
    // it through.
    const struct {
        const char* table;
        std::string text;  // "<missing>": no asset at all
        // Matched as a part of the reported line, so an entry may stop before details such as the
        // column of a JSON error.
        const char* problem;
    } cases[] = {
        {"CarData", "<missing>", "CarData: the table is missing"},
        {"AIData", "", "AIData: the table is missing or empty"},
        {"PropData", "{\"propDataList\": [", "PropData: not valid JSON (line 1"},
        {"CarData", "[]", "CarData: the file is not a JSON object"},
        {"CarData", "{\"cars\": []}", "CarData: the file must hold exactly one member, \"carDataList\""},
        {"CarData", "{\"carDataList\": []}", "CarData: the table has no rows"},
        {"CarData", Car(With(kCar, "id", "1")), "CarData: row 0 has id 1; ids must equal row positions"},
        {"CarData", Car(With(kCar, "sort", "")), "CarData: row 0 member \"sort\" is missing"},
        {"CarData", Car(With(kCar, "type", "1.5")), "CarData: row 0 member \"type\" is not a 32-bit integer"},
        {"CarData", Car(With(kCar, "name", "7")), "CarData: row 0 member \"name\" is not a string"},
        {"CarData", Car(With(kCar, "speed", "\"17,18\"")), "CarData: row 0 member \"speed\" is not a bracketed list"},
        {"CarData", Car(With(kCar, "colour", "\"red\"")), "CarData: row 0 has an unknown member \"colour\""},
        {"CarData", Car(With(kCar, "speed", "\"[17]\"")), "CarData: row 0 speed has 1 items; maxLevel 1 needs 2"},
        {"CarData", Car(With(kCar, "subSpeed", "\"[40,41,42]\"")), "CarData: row 0 subSpeed has 3 items"},
        {"CarData", Car(With(kCar, "addSpeed", "\"[40,fast]\"")), "CarData: row 0 addSpeed holds \"fast\", not a decimal"},
        {"CarData", Car(With(kCar, "levelPrice", "\"[100,200,300]\"")), "CarData: row 0 levelPrice has 3 items; maxLevel 1 needs 1 or 2"},
        {"CarData", Car(With(kCar, "levelPrice", "\"[12.5]\"")), "CarData: row 0 levelPrice holds \"12.5\", not a plain integer"},
        {"CarData", Car(With(kCar, "unlockColor", "\"[FF0000,00FF00,0000FF]\"")), "CarData: row 0 unlockColor has 3 colours"},
        {"CarData", Car(With(kCar, "unlockColor", "\"[FF0000,00FF00,0000FF,#FFFFF]\"")), "holds \"#FFFFF\", not a six-digit"},
        {"CarData", Car(With(kCar, "maxLevel", "0")), "CarData: row 0 maxLevel is 0"},
        {"LotteryCarData", TableJson("lotteryCarDataList", {ObjectJson({{"id", "0"}, {"price", "1"}, {"carID", "\"[0,1]\""}})}),
         "LotteryCarData: row 0 carID holds \"1\", not a car id"},
        {"AwardCarData", TableJson("awardCarDataList", {ObjectJson({{"id", "0"}, {"carid", "5"}, {"condition", "0"}})}),
         "AwardCarData: row 0 carid 5 is not a car"},
        {"PropData", TableJson("propDataList", {ObjectJson({{"id", "0"}, {"name", "\"p\""}, {"speed", "4"}, {"distance", "1"},
                                                            {"useCoin", "1"}, {"guide", "1"}})}),
         "PropData: 1 rows; row 0 (shield) and row 1 (charge) are needed"},
        {"SucceedPropData", TableJson("succeedPropDataList", {ObjectJson({{"id", "0"}, {"propID", "2"}, {"numper", "1"}})}),
         "SucceedPropData: row 0 propID 2 is not a power-up"},
    };
    for (const auto& tc : cases) {
        // auto makes a copy here, so one case's damage does not reach the next.
        auto tables = ValidTables();
        if (tc.text == "<missing>") tables.erase(tc.table);
        else tables[tc.table] = tc.text;
        const std::vector<std::string> problems = CheckWith(tables);
        // Exactly one line also means no follow-up errors: with CarData missing, the lottery and
        // award rows that name car 0 are not reported as well. The assertion must stop the test on
        // an empty list, because problems[0] is read next.
        ASSERT_EQ(problems.size(), 1u) << tc.problem << (problems.empty() ? "" : "\n first: " + problems[0]);
        EXPECT_NE(problems[0].find(tc.problem), std::string::npos) << problems[0];
    }
}

TEST(DataTableCheckerTest, CoverageOfRacesAndBonusLevels) {
    auto tables = ValidTables();
    std::vector<std::string> ai;
    // One row short of the 240 races, and each row has ai1MIN 2 above ai1MAX 1. The repeated
    // levelID 0 brings no line of its own.
    for (int i = 0; i < 239; ++i)
        ai.push_back(ObjectJson({{"levelID", "0"}, {"ai1MIN", "2"}, {"ai1MAX", "1"}, {"ai2MIN", "0"}, {"ai2MAX", "0"}}));
    tables["AIData"] = TableJson("aIDataList", ai);
    tables["AwardData"] = TableJson("awardDataList", {});
    const std::vector<std::string> problems = CheckWith(tables);
    // The 239 bad ranges are gathered into one line with their number and the first row, and the
    // empty AwardData is reported once, without a second line about its coverage. The indexes
    // below also fix the order of the lines.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "AwardData: the table has no rows");
    EXPECT_EQ(problems[1], "AIData: 239 rows; races 0 to 239 need one each");
    EXPECT_EQ(problems[2], "AIData: 239 rows break 0 <= ai1MIN <= ai1MAX and 0 <= ai2MIN <= ai2MAX, the first is row 0");
}

TEST_F(DataTest, ShippedTablesHoldEveryInvariant) {
    EXPECT_EQ(DataTableChecker::CheckShipped(), std::vector<std::string>{});
    EXPECT_TRUE(errors().empty());
    // The checker's coverage figures are DataManager's.
    EXPECT_EQ(DataTableChecker::kRaceCount, dm().maxLevel + 1);
    // The checker holds these figures as constants of its own, so a change to maxLevel,
    // maxBigLevel or jiangLiTiaoJian must be made there too.
    EXPECT_EQ(DataTableChecker::kBonusLevelCount, dm().maxBigLevel / dm().jiangLiTiaoJian);
}

TEST_F(DataTest, StartUpCreatesTheProfileOrRefusesWithOneLinePerProblem) {
    ASSERT_TRUE(DataTableChecker::CheckAndCreateDataManager());
    EXPECT_EQ(PlayerPrefs::GetInt(StaticConfig::Key(StaticConfig::Instance().unlockCar, 0)), 1);

    // The successful call above left an instance behind; it has to go before the refusal is tried.
    DataManager::ResetInstanceForTests();
    TempDir emptyAssets;
    engine_.reset();
    EngineConfig config = MakeConfig();
    config.assetsRoot = emptyAssets.path();
    engine_ = std::make_unique<Engine>(config);
    // std::ofstream does not create folders, so Data must exist before the files are written.
    std::filesystem::create_directories(emptyAssets.path() + "/Data");
    // The temporary stream closes at the end of the statement, so each file is complete on disk
    // before the check reads it.
    for (const auto& [name, text] : ValidTables())
        if (name != "PropData") std::ofstream(emptyAssets.path() + "/Data/" + name + ".json") << text;
    ClearLogs();
    EXPECT_FALSE(DataTableChecker::CheckAndCreateDataManager());
    // Comparing the whole list also shows that DataManager was not built: its constructor would
    // have logged its own "Can not find PropData".
    EXPECT_EQ(errors(), (std::vector<std::string>{"Game data: PropData: the table is missing (no text asset \"Data/PropData\")"}));
}

}  // namespace
