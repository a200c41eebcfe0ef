// varietyreport: per band of 20 big levels, how the generated races differ: heading change,
// height range, road length, obstacle kinds, themes, landmarks and bridges and, from
// racereport's --json lines, race times and win rates; and a sheet of top-down previews of
// 24 tracks spread over the game.
//
//   varietyreport [--races FILE] [--sheet FILE.png]
//   racereport --json --jobs 3 > races.jsonl && varietyreport --races races.jsonl --sheet sheet.png
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PreviewSheet.h"
#include "TrackFacts.h"
#include "dev/ReportProfile.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Resources.h"

namespace {

constexpr int kRaces = 240;
// Race indices 0 to 39 fall in band 0 and 40 to 79 in band 1, so the 240 races make 6 bands.
constexpr int kBandRaces = 40;  // 20 big levels of a qualifier and a final

std::string Spread(std::vector<double> v, const char* format = "%.0f") {
    if (v.empty()) return "-";
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    char buf[96], f[64];
    // Builds the final format from three copies of `format`, so "%.1f" becomes "%.1f (%.1f-%.1f)".
    // Each copy must take one double.
    std::snprintf(f, sizeof f, "%s (%s-%s)", format, format, format);
    std::snprintf(buf, sizeof buf, f, median, v.front(), v.back());
    return buf;
}

std::string Counts(const std::map<std::string, int>& counts) {
    std::vector<std::pair<std::string, int>> v(counts.begin(), counts.end());
    // Largest count first; the stable sort leaves equal counts in the map's name order, so the
    // output is repeatable.
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string out;
    for (const auto& [name, n] : v) out += (out.empty() ? "" : ", ") + name + " " + std::to_string(n);
    return out.empty() ? "-" : out;
}

// `finish` can hold fewer entries than `races`, since a race the player did not finish adds to the
// count but gives no time.
struct Outcomes {
    int races = 0, won = 0;
    std::vector<double> finish;  // seconds from the start signal, races the player finished
};

// label ("perfect", "human 0.50") -> band -> outcomes
using RaceTable = std::map<std::string, std::map<int, Outcomes>>;

// Adds every usable line of the file to the table. Only a file that cannot be opened returns
// false; a malformed line is reported with its number and skipped.
bool ReadRaces(const std::string& path, RaceTable& table) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "varietyreport: cannot read %s\n", path.c_str());
        return false;
    }
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        // Lines that do not start with a brace are passed over silently, so other text mixed into
        // the file does no harm.
        if (text.empty() || text[0] != '{') continue;
        std::string error;
        const JsonValue line = JsonValue::Parse(text, &error);
        const JsonValue* bot = line.Find("bot");
        const JsonValue* race = line.Find("race");
        if (!error.empty() || !bot || !bot->isString() || !race || !race->isNumber()) {
            std::fprintf(stderr, "varietyreport: %s line %d is not a race line, skipped\n", path.c_str(), lineNo);
            continue;
        }
        std::string label = bot->asString();
        // Other bots are kept apart by skill: "human" with skill 0.5 becomes "human 0.50" and gets
        // its own row in each band.
        if (label != "perfect")
            if (const JsonValue* skill = line.Find("skill"); skill && skill->isNumber()) {
                char buf[32];
                std::snprintf(buf, sizeof buf, " %.2f", skill->asDouble());
                label += buf;
            }
        // Integer division picks the band, so race 85 goes to band 2. The entry is created on
        // first use.
        Outcomes& o = table[label][static_cast<int>(race->asInt64()) / kBandRaces];
        o.races++;
        if (const JsonValue* won = line.Find("won"); won && won->isBool() && won->asBool()) o.won++;
        if (const JsonValue* racers = line.Find("racers"); racers && racers->isArray())
            for (const JsonValue& r : racers->items()) {
                const JsonValue* role = r.Find("role");
                const JsonValue* finish = r.Find("finish");
                // Only the player's own positive time counts; the other racers on the line are
                // ignored.
                if (role && role->isString() && role->asString() == "player" && finish && finish->isNumber() &&
                    finish->asDouble() > 0)
                    o.finish.push_back(finish->asDouble());
            }
    }
    return true;
}

}  // namespace

// Returns 2 for bad arguments and 1 when the races file cannot be opened, a track is unreadable or
// the sheet fails. The last two still let the rest of the report print.
int main(int argc, char** argv) {
    std::string racesFile, sheetFile;
    for (int i = 1; i < argc; ++i) {
        const std::string s = argv[i];
        if (s == "--races" && i + 1 < argc) racesFile = argv[++i];
        else if (s == "--sheet" && i + 1 < argc) sheetFile = argv[++i];
        else {
            std::fprintf(stderr, "usage: varietyreport [--races RACEREPORT_JSON_LINES] [--sheet FILE.png]\n");
            return 2;
        }
    }
    RaceTable races;
    // Read before the engine starts, so a wrong path ends the run early.
    if (!racesFile.empty() && !ReadRaces(racesFile, races)) return 1;

    ReportProfile profile("varietyreport", 1);
    int status = 0;
    {
        // The engine lives only in this block and is gone before `profile`, whose config it was
        // built from.
        Engine engine(profile.config());
        std::vector<TrackFacts> facts(kRaces);
        for (int r = 0; r < kRaces; ++r) {
            const std::string path = engine.resources().Locate("LevelDesign/Track" + std::to_string(r), {".json"});
            std::ifstream in(path);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::string error;
            // A missing or empty file leaves the default facts with `ok` false. The race is then
            // named, left out of every figure below, and makes the exit status 1.
            if (!path.empty() && !text.empty()) facts[r] = TrackFacts::Read(JsonValue::Parse(text, &error));
            if (!facts[r].ok) {
                std::printf("race %d: no readable track\n", r);
                status = 1;
            }
        }

        std::printf("Variety of the %d races by band of 20 big levels: median (min-max)\n", kRaces);
        std::map<std::string, int> allKinds, allThemes;
        for (int band = 0; band * kBandRaces < kRaces; ++band) {
            std::vector<double> span, turning, height, length, landmarks;
            std::map<std::string, int> kinds, themes;
            int bridges = 0, tracks = 0;
            for (int r = band * kBandRaces; r < std::min(kRaces, (band + 1) * kBandRaces); ++r) {
                const TrackFacts& f = facts[r];
                if (!f.ok) continue;
                ++tracks;
                span.push_back(f.headingSpan);
                turning.push_back(f.turning);
                height.push_back(f.heightRange);
                length.push_back(f.length);
                landmarks.push_back(f.landmarks);
                bridges += f.bridges;
                for (const auto& [k, n] : f.obstacleKinds) {
                    kinds[k] += n;
                    // Races are visited in rising order, so the first one stored for a kind is the
                    // earliest that has it.
                    if (!allKinds.count(k)) allKinds[k] = r;
                }
                // Counted per big level: a qualifier and its final share the theme.
                if (r % 2 == 0) themes[f.theme]++;
                if (!allThemes.count(f.theme)) allThemes[f.theme] = r;
            }
            // Band 0 prints as big levels 1-20 and band 1 as 21-40.
            std::printf("\nbig levels %d-%d (%d tracks)\n", band * 20 + 1, band * 20 + 20, tracks);
            std::printf("  heading span      %s degrees; turned in all %s degrees\n", Spread(span).c_str(),
                        Spread(turning).c_str());
            std::printf("  height range      %s m\n", Spread(height, "%.1f").c_str());
            std::printf("  road length       %s m\n", Spread(length).c_str());
            std::printf("  obstacle kinds    %zu: %s\n", kinds.size(), Counts(kinds).c_str());
            std::printf("  themes (levels)   %zu: %s\n", themes.size(), Counts(themes).c_str());
            std::printf("  landmarks / track %s; bridges %d\n", Spread(landmarks).c_str(), bridges);
            for (const auto& [label, bands] : races) {
                // A bot without any race in this band gets no row.
                auto it = bands.find(band);
                if (it == bands.end()) continue;
                const Outcomes& o = it->second;
                std::printf("  %-17s won %d / %d (%.0f %%), race %s s\n", label.c_str(), o.won, o.races,
                            o.races ? 100.0 * o.won / o.races : 0.0, Spread(o.finish, "%.1f").c_str());
            }
        }
        std::printf("\n%zu obstacle kinds, first met:", allKinds.size());
        // Two races make one big level: races 0 and 1 are level 1, and race 85 is level 43.
        for (const auto& [k, r] : allKinds) std::printf(" %s %d", k.c_str(), r / 2 + 1);
        std::printf(" (big level)\n%zu themes, first met:", allThemes.size());
        for (const auto& [t, r] : allThemes) std::printf(" %s %d", t.c_str(), r / 2 + 1);
        std::printf(" (big level)\n");

        if (!sheetFile.empty()) {
            std::vector<int> picks;
            // Spreads 24 picks evenly from the first race to the last, rounding to the nearest: k
            // = 1 gives 10, k = 2 gives 21 and k = 23 gives 239.
            for (int k = 0; k < 24; ++k) picks.push_back(static_cast<int>(k * (kRaces - 1) / 23.0 + 0.5));
            if (PreviewSheet::Write(engine, picks, 6, sheetFile)) {
                std::printf("\npreview sheet %s: races", sheetFile.c_str());
                for (int r : picks) std::printf(" %d", r);
                std::printf(" (rows of 6, left to right, from above, north up)\n");
            } else {
                std::printf("\npreview sheet %s could not be made\n", sheetFile.c_str());
                status = 1;
            }
        }
    }
    return status;
}
