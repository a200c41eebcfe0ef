/*
 * Traces the order in which posted callbacks run as time is advanced by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sdk/SdkDispatcher.h"

namespace {

TEST(SdkDispatcherTest, RunsByDueTimeThenPostingOrderAndNeverInsideTheCallThatPosted) {
    SdkDispatcher d;
    std::string trace;
    d.Post([&] { trace += "late "; }, 0.5);
    d.Post([&] { trace += "a "; });
    d.Post([&] {
        trace += "b ";
        d.Post([&] { trace += "posted-while-running "; });
    });
    d.Post([&] { trace += "mid "; }, 0.2);
    EXPECT_EQ(trace, "") << "nothing runs before the frame loop advances";

    d.Advance(0.1);
    EXPECT_EQ(trace, "a b ");
    // Time is now 0.4. The nested callback was due by 0.1 at the latest, so it runs before "mid",
    // which was due at 0.2.
    d.Advance(0.3);
    EXPECT_EQ(trace, "a b posted-while-running mid ");
    d.Advance(0.1);
    EXPECT_EQ(trace, "a b posted-while-running mid late ");
    EXPECT_EQ(d.pending(), 0u);
}

}  // namespace
