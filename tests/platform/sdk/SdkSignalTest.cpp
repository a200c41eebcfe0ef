#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/SdkSignal.h"

namespace {

TEST(SdkSignalTest, AHandlerRunsWhileItsConnectionIsKept) {
    SdkSignal<int> signal;
    std::string trace;
    SdkConnection a = signal.Subscribe([&](int v) { trace += "a" + std::to_string(v) + " "; });
    {
        SdkConnection b = signal.Subscribe([&](int v) { trace += "b" + std::to_string(v) + " "; });
        signal.Emit(1);
    }
    signal.Emit(2);
    a.Disconnect();
    EXPECT_FALSE(a.connected());
    signal.Emit(3);
    EXPECT_EQ(trace, "a1 b1 a2 ");
    EXPECT_TRUE(signal.empty());
}

// A handler dropped by an earlier one in the same notice does not run (its owner may be
// gone); one added meanwhile waits for the next notice.
TEST(SdkSignalTest, ChangesDuringANoticeApplyAsDocumented) {
    SdkSignal<> signal;
    std::string trace;
    SdkConnection second, late;
    SdkConnection first = signal.Subscribe([&] {
        trace += "first ";
        second.Disconnect();
        if (!late.connected()) late = signal.Subscribe([&] { trace += "late "; });
    });
    second = signal.Subscribe([&] { trace += "second "; });
    signal.Emit();
    signal.Emit();
    EXPECT_EQ(trace, "first first late ");
}

// Owners that outlive the service (a process-wide controller and one engine's network).
TEST(SdkSignalTest, AConnectionOutlivesItsSignalSafely) {
    SdkConnection c;
    {
        auto signal = std::make_unique<SdkSignal<>>();
        c = signal->Subscribe([] {});
        EXPECT_EQ(signal->size(), 1u);
    }
    EXPECT_TRUE(c.connected());
    c.Disconnect();  // the signal is gone: nothing happens
    EXPECT_FALSE(c.connected());
}

// Moving a connection moves the subscription; the moved-from one no longer owns it.
TEST(SdkSignalTest, AMovedConnectionKeepsTheHandler) {
    SdkSignal<> signal;
    int runs = 0;
    std::vector<SdkConnection> kept;
    {
        SdkConnection c = signal.Subscribe([&] { ++runs; });
        kept.push_back(std::move(c));
    }
    signal.Emit();
    kept.clear();
    signal.Emit();
    EXPECT_EQ(runs, 1);
}

}  // namespace
