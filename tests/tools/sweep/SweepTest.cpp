/*
 * Runs the sweep script end to end as a child process and checks the JSON curve it writes. The
 * shell helper returns the exit status and gathers the script's output, which goes into the
 * failure messages. The counts per band and skill are then compared as whole maps, so a missing or
 * extra cell fails as surely as a wrong number.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/core/JsonValue.h"
#include "tests/support/TempDir.h"

namespace {

// Returns the raw wait status from pclose, where 0 means a normal exit with code 0, or -1 when no
// pipe could be opened. Output is appended, with stderr folded in.
int Shell(const std::string& command, std::string& output) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) output += buf;
    return pclose(p);
}

}  // namespace

TEST(SweepTest, LocalClusterMergesEverySeedSkillAndRaceOnce) {
    TempDir dir;
    const std::string out = dir.path() + "/curve.json";
    const std::string report = std::string(LINERACER_BINARY_DIR) + "/tools/racereport/racereport";
    std::string log;
    // Two workers over loopback, 2 seeds x 2 skills x 6 races in 4 shards each (16 tasks).
    const int status = Shell("/usr/bin/python3 '" LINERACER_SOURCE_DIR "/tools/sweep/sweep.py' --workers 2 --seeds 2 "
                             "--skills 0.3,1 --races 0-3,40,41 --shards 4 --racereport '" + report +
                             "' --json-out '" + out + "'", log);
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("24 races (2 seeds x 2 skills x 6 races)"), std::string::npos) << log;
    EXPECT_NE(log.find("on 2 workers"), std::string::npos) << log;

    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    JsonValue doc = JsonValue::Parse(text.str(), &error);
    ASSERT_TRUE(error.empty()) << error;
    const JsonValue* cells = doc.Find("cells");
    ASSERT_TRUE(cells && cells->isArray());
    // Bands of 40 races: races 0-3 in band 0, 40 and 41 in band 1; per skill 2 seeds each.
    std::map<std::pair<int, double>, int64_t> races, won;
    for (const JsonValue& c : cells->items()) {
        const std::pair<int, double> key{static_cast<int>(c.Find("band")->asInt64()), c.Find("skill")->asDouble()};
        races[key] = c.Find("races")->asInt64();
        won[key] = c.Find("won")->asInt64();
    }
    // Band 0 has 4 races x 2 seeds = 8 and band 1 has 2 x 2 = 4, for each skill: 24 in all. Keys
    // compare doubles exactly.
    const std::map<std::pair<int, double>, int64_t> expected{{{0, 0.3}, 8}, {{0, 1.0}, 8}, {{1, 0.3}, 4}, {{1, 1.0}, 4}};
    EXPECT_EQ(races, expected);
    // The perfect bot wins everything it plays, whatever the seed.
    EXPECT_EQ(won[std::make_pair(0, 1.0)], 8);
    EXPECT_EQ(won[std::make_pair(1, 1.0)], 4);
}
