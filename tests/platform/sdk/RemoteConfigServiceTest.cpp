/*
 * Follows remote values through their stages: a fetch stores them in a cache file, an activation
 * makes them readable, and later launches on the same file still see them. A launch is a new
 * service object built on one shared cache path. Two clocks are moved separately: the dispatcher's
 * time completes a fetch, while the fixture's `now` decides cache age and throttling.
 */
#include "platform/sdk/RemoteConfigService.h"

#include <memory>

#include "platform/sdk/SdkDispatcher.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace {

class RemoteConfigServiceTest : public SdkTest {
protected:
    // One launch of the service on the same cache file.
    std::unique_ptr<RemoteConfigService> Launch(RemoteConfigSettings settings = {}) {
        dispatcher.Clear();
        // Overrides the caller's latency, because the steps in Fetch are built around 0.5 seconds.
        settings.latencySeconds = 0.5;
        auto service = std::make_unique<RemoteConfigService>(dispatcher, settings, DataPath("remote_config.sqlite"),
                                                             engine().config().configDir);
        // Until other values are activated, reads give these defaults, so a 4 for "is_level" below
        // means that no remote value is in force.
        service->SetDefaults({{"is_level", 4}, {"rev_wait", 3}});
        return service;
    }
    // Runs one fetch to its end and returns its outcome. The dispatcher moves to 0.4 and then 0.6
    // seconds, on either side of the 0.5 second latency. The callback writes to locals by
    // reference, so it has to run before this returns. The outcome starts as Canceled, which no
    // test expects, so a callback that never came cannot pass for a result.
    TaskOutcome Fetch(RemoteConfigService& service) {
        TaskOutcome outcome = TaskOutcome::Canceled;
        bool done = false;
        service.FetchAsync([&](TaskOutcome o) {
            outcome = o;
            done = true;
        });
        // The status is Pending as soon as the call returns, even for a fetch that ends up
        // throttled or failed.
        EXPECT_EQ(service.Info().lastFetchStatus, LastFetchStatus::Pending);
        dispatcher.Advance(0.4);
        EXPECT_FALSE(done) << "the completion comes after the latency";
        dispatcher.Advance(0.2);
        EXPECT_TRUE(done);
        return outcome;
    }
    SdkDispatcher dispatcher;
};

TEST_F(RemoteConfigServiceTest, FetchedValuesApplyFromTheActivationAtTheNextLaunch) {
    RemoteConfigSettings settings;
    settings.source = "remote.json";  // relative to the config folder
    // The text value of "label" is reported as an error, but the two numbers beside it are still
    // taken and the fetch completes.
    WriteConfig("remote.json", R"({"is_level": 7, "rev_wait": 5, "label": "x"})");

    auto first = Launch(settings);
    EXPECT_FALSE(first->ActivateFetched()) << "nothing was fetched before";
    EXPECT_EQ(Fetch(*first), TaskOutcome::Completed);
    EXPECT_EQ(first->GetLong("is_level"), 4) << "fetched values wait for the activation";
    EXPECT_EQ(first->Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_DOUBLE_EQ(first->Info().fetchTime, now);
    EXPECT_TRUE(ErrorContains("\"label\" is not a whole number"));
    first.reset();

    auto second = Launch(settings);
    // Loading the cache does not activate it: the new launch still reads the default 4 until
    // ActivateFetched turns it into 7.
    EXPECT_EQ(second->GetLong("is_level"), 4);
    EXPECT_TRUE(second->ActivateFetched());
    EXPECT_EQ(second->GetLong("is_level"), 7);
    EXPECT_EQ(second->GetLong("rev_wait"), 5);
    EXPECT_EQ(second->GetLong("unknown"), 0);
    EXPECT_DOUBLE_EQ(second->Info().fetchTime, now) << "the fetch information is kept too";
    second.reset();

    auto third = Launch(settings);
    // The second launch already activated this fetch, so there is nothing new to activate and the
    // answer is false, while the values stay.
    EXPECT_FALSE(third->ActivateFetched());
    EXPECT_EQ(third->GetLong("is_level"), 7) << "activated values stay active across launches";
}

TEST_F(RemoteConfigServiceTest, NoSourceIsASuccessfulFetchWithNoValues) {
    auto first = Launch();
    EXPECT_EQ(Fetch(*first), TaskOutcome::Completed);
    EXPECT_EQ(first->Info().lastFetchStatus, LastFetchStatus::Success);
    first.reset();
    auto second = Launch();
    // A fetch that brought no values can still be activated; the defaults then show through.
    EXPECT_TRUE(second->ActivateFetched());
    EXPECT_EQ(second->GetLong("is_level"), 4);
}

TEST_F(RemoteConfigServiceTest, ThrottlesBeyondTheHourlyFetchesAndReusesAFreshFetch) {
    RemoteConfigSettings settings;
    // With no cache lifetime a recent fetch is not reused, so the third call runs into the limit
    // of two.
    settings.cacheLifetimeSeconds = 0;
    settings.fetchesPerHour = 2;
    auto service = Launch(settings);
    double start = now;
    EXPECT_EQ(Fetch(*service), TaskOutcome::Completed);
    now += 10;
    EXPECT_EQ(Fetch(*service), TaskOutcome::Completed);
    now += 10;
    EXPECT_EQ(Fetch(*service), TaskOutcome::Faulted);
    EXPECT_EQ(service->Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(service->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    // The wait is counted from the oldest fetch of the hour, not from the refused one: fetches at
    // start and start + 10 block the call at start + 20 until start + 3600.
    EXPECT_DOUBLE_EQ(service->Info().throttledEndTime, start + 3600);
    now = start + 3601;
    EXPECT_EQ(Fetch(*service), TaskOutcome::Completed);

    // Within the cache lifetime the source is not read again.
    settings.cacheLifetimeSeconds = 100;
    settings.source = WriteConfig("remote.json", R"({"is_level": 2})");
    service = Launch(settings);
    // 200 seconds exceed the lifetime of 100, so this fetch reads the 2. The next comes only 50
    // seconds later and completes from the stored result, so the 9 written in between is not seen
    // after the activation.
    now += 200;
    EXPECT_EQ(Fetch(*service), TaskOutcome::Completed);
    WriteConfig("remote.json", R"({"is_level": 9})");
    now += 50;
    EXPECT_EQ(Fetch(*service), TaskOutcome::Completed);
    service = Launch(settings);
    service->ActivateFetched();
    EXPECT_EQ(service->GetLong("is_level"), 2);
}

TEST_F(RemoteConfigServiceTest, UnreadableSourceFailsAndABrokenCacheIsReplaced) {
    RemoteConfigSettings settings;
    settings.source = WriteConfig("remote.json", "[1, 2");
    std::filesystem::create_directories(engine().config().userDir);
    std::ofstream(DataPath("remote_config.sqlite")) << "this is not a database, not at all, no";
    auto service = Launch(settings);
    // The service replaces the bad cache while it is being constructed and stays usable. The fetch
    // then fails for a separate reason, the cut-off JSON source, and leaves the defaults in place.
    EXPECT_TRUE(ErrorContains("moved aside"));
    EXPECT_EQ(Fetch(*service), TaskOutcome::Faulted);
    EXPECT_EQ(service->Info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_EQ(service->GetLong("is_level"), 4);
}

}  // namespace
