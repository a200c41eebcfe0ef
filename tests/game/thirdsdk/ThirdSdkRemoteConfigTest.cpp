/*
 * Follows remote values from a JSON file standing in for the server to the getters the game reads.
 * A fetched value takes two launches to show: one launch fetches it, the next activates it, and
 * even then the getters give defaults until the dependency check has passed. Hence the pattern of
 * Launch(), remote() to create the controller, then steps to let the check and the fetch finish.
 */
#include "tests/game/thirdsdk/ThirdSdkTest.h"

namespace {

using ThirdSdk::ThirdSdkRemoteConfig;

class ThirdSdkRemoteConfigTest : public ThirdSdkTest {
protected:
    // The order here is the order of every expected list below: rev_wait, is_level, is_time,
    // is_safe_level, is_safe_time.
    std::vector<int64_t> Values() {
        ThirdSdkRemoteConfig& r = remote();
        return {r.GetRevWait(), r.GetIsLevel(), r.GetIsTime(), r.GetIsSafeLevel(), r.GetIsSafeTime()};
    }
    const std::vector<int64_t> defaults{3, 4, 60, 6, 90};
};

TEST_F(ThirdSdkRemoteConfigTest, ServerValuesApplyFromTheLaunchAfterTheFetchOnceTheCheckPassed) {
    std::string source = WriteConfig("remote.json", R"({"rev_wait": 5, "is_level": 3, "is_safe_time": 30})");
    std::string settings = R"({"remoteConfig": {"latencySeconds": 0.2, "source": ")" + source + "\"}}";
    Launch(settings);
    remote();
    EXPECT_EQ(Values(), defaults) << "before the dependency check";
    Step();
    EXPECT_TRUE(remote()._supportGms);
    EXPECT_TRUE(LogContains("Fetching data..."));
    StepSeconds(0.5);
    EXPECT_TRUE(LogContains("Fetch completed successfully!"));
    EXPECT_TRUE(LogContains("Remote data loaded and ready (last fetch time "));
    EXPECT_EQ(Values(), defaults) << "fetched values wait for the next launch";

    Launch(settings);
    EXPECT_EQ(Values(), defaults) << "activated, but the check has not answered yet";
    Step();
    // rev_wait, is_level and is_safe_time come from the file; is_time stays 60 and is_safe_level
    // stays 6.
    EXPECT_EQ(Values(), (std::vector<int64_t>{5, 3, 60, 6, 30})) << "keys the server lacks keep their default";

    // A changed server value is seen only after its own fetch and one more launch.
    WriteConfig("remote.json", R"({"rev_wait": 8})");
    Launch(R"({"remoteConfig": {"latencySeconds": 0, "cacheLifetimeSeconds": 0, "source": ")" + source + "\"}}");
    remote();
    StepSeconds(0.2);
    // The new 8 has been fetched but not activated, so the value from the earlier fetch still
    // holds.
    EXPECT_EQ(remote().GetRevWait(), 5);
    Launch(settings);
    remote();
    Step();
    // A fetch replaces the whole set: is_level and is_safe_time are gone from the file and fall
    // back from 3 and 30 to 4 and 90.
    EXPECT_EQ(Values(), (std::vector<int64_t>{8, 4, 60, 6, 90}));
}

TEST_F(ThirdSdkRemoteConfigTest, OutOfRangeServerValuesAreClampedWithOneLineEach) {
    // The extremes of a 64-bit integer show that clamping happens before any narrowing could
    // change the value's sign.
    std::string source = WriteConfig("remote.json", R"({"rev_wait": -5, "is_level": -3, "is_time": 9223372036854775807,
        "is_safe_level": -9223372036854775808, "is_safe_time": 90})");
    std::string settings = R"({"remoteConfig": {"latencySeconds": 0, "source": ")" + source + "\"}}";
    Launch(settings);
    remote();
    StepSeconds(0.2);
    Launch(settings);
    remote();
    Step();
    ClearLogs();
    // Fifty reads in all, yet each of the four bad keys is reported once; is_safe_time is in range
    // and adds no line.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Values(), (std::vector<int64_t>{0, 0, 86400, 0, 90}));
    EXPECT_EQ(errors().size(), 4u) << "one line per clamped key, not per read";
    EXPECT_TRUE(ErrorContains("Remote value is_safe_level = -9223372036854775808 is outside 0 to 1000; using 0"));
}

TEST_F(ThirdSdkRemoteConfigTest, AFailedCheckKeepsTheDefaultsForTheWholeRun) {
    std::string source = WriteConfig("remote.json", R"({"rev_wait": 5})");
    Launch(R"({"remoteConfig": {"latencySeconds": 0, "source": ")" + source + "\"}}");
    StepSeconds(0.2);
    Launch(R"({"remoteConfig": {"dependencies": "missing", "source": ")" + source + "\"}}");
    remote();
    StepSeconds(1);
    EXPECT_FALSE(remote()._supportGms);
    EXPECT_EQ(Values(), defaults);
    EXPECT_TRUE(ErrorContains("Could not resolve all remote config dependencies: UnavailableMissing"));
    // No fetch even begins when the check fails.
    EXPECT_FALSE(LogContains("Fetching data..."));
}

TEST_F(ThirdSdkRemoteConfigTest, FetchOutcomesAreLogged) {
    struct Case {
        std::string source;
        std::vector<const char*> lines;
    };
    std::string broken = WriteConfig("broken.json", "{ rev_wait");
    const Case cases[] = {
        {"", {"Fetch completed successfully!", "Remote data loaded and ready (last fetch time "}},
        {broken, {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
    };
    for (const Case& c : cases) {
        Launch(R"({"remoteConfig": {"latencySeconds": 0, "cacheLifetimeSeconds": 0, "source": ")" + c.source + "\"}}");
        remote();
        // Cleared after the controller exists and before stepping, so lines of the previous case
        // cannot satisfy this one.
        ClearLogs();
        StepSeconds(0.2);
        for (const char* line : c.lines) EXPECT_TRUE(LogContains(line)) << line;
    }
    // Beyond the hourly fetches the service throttles.
    Launch(R"({"remoteConfig": {"latencySeconds": 0, "cacheLifetimeSeconds": 0, "fetchesPerHour": 0}})");
    // With an allowance of zero, the very first fetch is already throttled.
    remote();
    StepSeconds(0.2);
    EXPECT_TRUE(LogContains("Fetch encountered an error."));
    EXPECT_TRUE(LogContains("Fetch throttled until "));
}

}  // namespace
