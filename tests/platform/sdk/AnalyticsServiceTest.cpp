/*
 * Writes events, user properties and a user id through one service instance, then reads them back
 * through a second instance or the printed report, so what is checked comes from the file and not
 * from memory. Each writer lives in an inner block and is destroyed before the file is read. Event
 * times come from the fixture's `now`, which a test moves by hand.
 */
#include "platform/sdk/AnalyticsService.h"

#include <sstream>

#include "tests/platform/sdk/SdkTestSupport.h"

namespace {

class AnalyticsServiceTest : public SdkTest {};

TEST_F(AnalyticsServiceTest, StoresEventsPropertiesAndTheUserIdWithTheirTime) {
    std::string path = DataPath(AnalyticsService::kFileName);
    {
        AnalyticsService sink(path);
        sink.LogEvent("StartGame");
        // Moves the clock between the two events: the first must keep the time at which it was
        // logged, so it reads back as now - 5.
        now += 5;
        sink.LogEvent("闯关数", "关卡ID", "3");
        sink.SetUserProperty("keyUserMoney", "150");
        // A second value for the same property replaces the first, so only "186.5" reads back; the
        // user id below behaves alike.
        sink.SetUserProperty("keyUserMoney", "186.5");
        sink.SetUserId("first");
        sink.SetUserId("second");
    }
    AnalyticsService reopened(path);
    auto events = reopened.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "StartGame");
    EXPECT_FALSE(events[0].hasParameter);
    EXPECT_DOUBLE_EQ(events[0].time, now - 5);
    EXPECT_EQ(events[1].name, "闯关数");
    EXPECT_EQ(events[1].parameterName, "关卡ID");
    EXPECT_EQ(events[1].parameterValue, "3");
    EXPECT_EQ(reopened.UserProperty("keyUserMoney"), "186.5");
    EXPECT_EQ(reopened.UserId(), "second");
}

TEST_F(AnalyticsServiceTest, ReportCountsEventsPerNameAndListsTheProperties) {
    {
        AnalyticsService sink(DataPath(AnalyticsService::kFileName));
        for (const char* level : {"0", "1", "1"}) sink.LogEvent("Level_Failed", "level", level);
        sink.LogEvent("StartGame");
        sink.SetUserProperty("keyUnlockCarId", "0,4,");
        sink.SetUserId("5f3a");
    }
    std::ostringstream out;
    EXPECT_EQ(PrintAnalyticsReport(out, engine().config().userDir), 0);
    std::string report = out.str();
    EXPECT_NE(report.find("Level_Failed  3"), std::string::npos) << report;
    EXPECT_NE(report.find("level = 1  2"), std::string::npos) << report;
    EXPECT_NE(report.find("level = 0  1"), std::string::npos) << report;
    EXPECT_NE(report.find("StartGame  1"), std::string::npos) << report;
    EXPECT_NE(report.find("User id: 5f3a"), std::string::npos) << report;
    EXPECT_NE(report.find("keyUnlockCarId = 0,4,"), std::string::npos) << report;
}

TEST_F(AnalyticsServiceTest, ReportOnAMissingOrForeignFile) {
    std::ostringstream none;
    // Nothing creates this folder. Having no data is a normal result with its own message and exit
    // code 0, unlike the unreadable file below, which gives 1 and one logged error.
    EXPECT_EQ(PrintAnalyticsReport(none, DataPath("empty")), 0);
    EXPECT_NE(none.str().find("No analytics recorded yet"), std::string::npos);

    std::filesystem::create_directories(engine().config().userDir);
    std::ofstream(DataPath(AnalyticsService::kFileName)) << "not a database at all, just some words";
    std::ostringstream out;
    EXPECT_EQ(PrintAnalyticsReport(out, engine().config().userDir), 1);
    EXPECT_EQ(errors().size(), 1u);
}

}  // namespace
