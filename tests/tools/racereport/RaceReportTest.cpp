/*
 * Runs the built racereport program as a separate process and checks what it prints. RunReport
 * collects the output lines and the status; Outcomes turns JSON lines into a map from race to
 * result line. One test compares a whole run with the same races split into shards, the other
 * compares a replay with a recorded text file. Both cut off the wall time first, since it differs
 * from run to run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/core/JsonValue.h"

namespace {

const std::string kReport = std::string(LINERACER_BINARY_DIR) + "/tools/racereport/racereport";

// Output of a command, line by line; the exit status goes to `status`.
std::vector<std::string> RunReport(const std::string& args, int& status) {
    std::vector<std::string> lines;
    // The shell joins the error stream to the output, so error messages come back as lines too.
    // The quotes keep a program path with spaces in one piece.
    FILE* p = popen(("'" + kReport + "' " + args + " 2>&1").c_str(), "r");
    if (!p) return lines;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) {
        std::string line = buf;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        lines.push_back(line);
    }
    // pclose gives a wait status, not the bare exit code, so the tests only compare it with zero.
    status = pclose(p);
    return lines;
}

// Cuts the time only at the end of a line: "..., wall 1.25 s" loses everything from the comma on.
std::string WithoutWall(const std::string& line) { return std::regex_replace(line, std::regex(", wall [0-9.]+ s$"), ""); }

// race -> outcome line of each JSON line.
std::map<int, std::string> Outcomes(const std::vector<std::string>& lines) {
    std::map<int, std::string> out;
    for (const std::string& text : lines) {
        std::string error;
        JsonValue v = JsonValue::Parse(text, &error);
        EXPECT_TRUE(error.empty()) << text;
        const JsonValue* race = v.Find("race");
        const JsonValue* line = v.Find("line");
        // JSON lines that lack either field are passed over.
        if (!race || !line) continue;
        // emplace refuses a key that is already there, so a race reported twice fails here.
        EXPECT_TRUE(out.emplace(static_cast<int>(race->asInt64()), WithoutWall(line->asString())).second)
            << "race " << race->asInt64() << " twice";
    }
    return out;
}

}  // namespace

TEST(RaceReportTest, ShardsCoverEveryRaceOnceWithTheLinesOfAWholeRun) {
    const std::string races = "--only perfect --races 3,0,7,1,5";
    int status = -1;
    const std::map<int, std::string> whole = Outcomes(RunReport(races + " --json --jobs 2", status));
    ASSERT_EQ(status, 0);
    ASSERT_EQ(whole.size(), 5u);
    std::map<int, std::string> merged;
    std::vector<size_t> sizes;
    for (int shard = 0; shard < 3; ++shard) {
        const auto part = Outcomes(RunReport(races + " --json --jobs 1 --shard " + std::to_string(shard) + "/3", status));
        ASSERT_EQ(status, 0);
        sizes.push_back(part.size());
        // A race that an earlier shard has already played makes emplace return false.
        for (const auto& [race, line] : part) EXPECT_TRUE(merged.emplace(race, line).second) << "race " << race << " in two shards";
    }
    EXPECT_EQ(merged, whole);
    // Dealing 3,0,7,1,5 in turn gives shard 0 the races 3 and 1, shard 1 the races 0 and 5, and
    // shard 2 the race 7.
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 2, 1}));  // by position in the list, round robin
    // More shards than races leaves some empty; a bad split is refused.
    EXPECT_TRUE(Outcomes(RunReport(races + " --json --shard 6/7", status)).empty());
    EXPECT_EQ(status, 0);
    // Shards count from 0, so 3/3 is one past the last; the other entries lack the count, go below
    // zero, name race 240 or ask for no jobs.
    for (const char* bad : {"--shard 3/3", "--shard 1", "--shard -1/2", "--races 0,240", "--jobs 0"}) {
        RunReport(bad, status);
        EXPECT_NE(status, 0) << bad;
    }
}

TEST(RaceReportTest, OutcomesMatchTheRecord) {
    // A speed change must not change how races play. After a change meant to alter them,
    // remake the record with tools/racereport/record_outcomes.sh.
    std::ifstream in(std::string(LINERACER_SOURCE_DIR) + "/tests/tools/racereport/outcomes.txt");
    ASSERT_TRUE(in);
    std::string header, line;
    std::getline(in, header);
    // rfind with position 0 matches only at the start, so this asks whether the header begins with
    // the prefix.
    ASSERT_EQ(header.rfind("# racereport ", 0), 0u);
    std::vector<std::string> recorded;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') recorded.push_back(line);
    // Keeps a record that is empty or cut short from agreeing with a run that printed next to
    // nothing.
    ASSERT_GE(recorded.size(), 8u);
    int status = -1;
    std::vector<std::string> played;
    // The prefix "# racereport " is 13 characters long, so the rest of the header is the argument
    // list, and the races are replayed with the arguments noted in the record.
    for (const std::string& l : RunReport(header.substr(13) + " --jobs 2", status))
        if (std::regex_search(l, std::regex("^(perfect|human) +race "))) played.push_back(WithoutWall(l));
    // Vectors compare in order, so the lines must also come in the recorded sequence, even with
    // two jobs.
    EXPECT_EQ(played, recorded);
}
