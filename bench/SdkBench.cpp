#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/SdkDispatcher.h"
#include "tests/support/TempDir.h"

namespace {

// One analytics event with a parameter, stored in the SQLite sink (a race logs a few).
void BM_AnalyticsLogEvent(benchmark::State& state) {
    Debug::SetQuiet(true);
    TempDir dir;
    AnalyticsService sink(dir.path() + "/analytics.sqlite");
    int level = 0;
    for (auto _ : state) sink.LogEvent("闯关数", "关卡ID", std::to_string(level++ % 240));
}
BENCHMARK(BM_AnalyticsLogEvent);

// What the SDK services cost every frame when nothing is due: a few pending loads.
void BM_SdkDispatcherIdleFrame(benchmark::State& state) {
    SdkDispatcher dispatcher;
    for (int i = 0; i < 4; ++i) dispatcher.Post([] {}, 1e9);
    for (auto _ : state) dispatcher.Advance(1.0 / 60.0);
}
BENCHMARK(BM_SdkDispatcherIdleFrame);

}  // namespace
