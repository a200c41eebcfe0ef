#include <algorithm>

#include "core/StaticConfig.h"
#include "dev/RaceDevEntry.h"
#include "tests/game/ui/results/ResultsTest.h"

namespace {

class ResultsLoopTest : public ResultsTest {};

// The screen bots alone, from an empty profile: races, result panels, videos, the rating
// dialog once and the trial-car scene, with the store agreeing with what was paid. The
// bots' seed 7 gives the dialog a low grade, which goes on to the next race.
TEST_F(ResultsLoopTest, TheBotsPlayOnThroughTheResultScreens) {
    Launch(R"("latencySeconds": 1, "videoSeconds": 15, "interstitialSeconds": 5)");
    RaceDevEntry::Options options;
    options.race = 0;
    options.autoplay = true;
    options.seed = 7;
    ASSERT_TRUE(RaceDevEntry::Start(engine(), options));
    // Until a race scene opens with three big levels stored: the pay-out before it is in.
    const StaticConfig& keys = StaticConfig::Instance();
    size_t seen = ScenesLoaded().size();
    for (int frame = 0; frame < 60 * 900; ++frame) {
        Step();
        const std::vector<int> loaded = ScenesLoaded();
        if (loaded.size() == seen) continue;
        seen = loaded.size();
        if (loaded.back() == 0 && PlayerPrefs::GetInt(keys.levelInfoKey, 0) >= 6) break;
    }
    const std::vector<int> loaded = ScenesLoaded();
    const auto count = [&](int index) { return std::count(loaded.begin(), loaded.end(), index); };
    EXPECT_EQ(PlayerPrefs::GetInt(keys.levelInfoKey, 0), 6) << "three big levels";
    EXPECT_TRUE(PlayerPrefs::HasKey(keys.appraise));
    EXPECT_EQ(count(2), 1) << "the trial-car offer after big level 2";
    EXPECT_GE(count(0), 6) << "six races or more";
    // Every pay-out line agrees with the gold the store holds at the end of the run.
    float last = -1;
    for (const std::string& line : logs())
        if (size_t at = line.find(" -> "); line.starts_with("PanelSucceed: +") && at != std::string::npos)
            last = std::stof(line.substr(at + 4));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys.gold), last);
    for (const std::string& e : errors()) ADD_FAILURE() << e;
}

}  // namespace
