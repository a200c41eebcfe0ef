// racereport: every race of the sequence, headless, with the perfect bot and with a
// human-like one; one line per race and a summary.
//
//   racereport [--from A] [--to B | --races LIST] [--skill S] [--seed N] [--only perfect|human]
//              [--shard I/N] [--jobs J] [--json] [--quiet]
//
// Each race runs in a process of its own (forked, with a fresh engine and profile), so its
// line is the same whichever races run beside it, in what order or on which worker:
// race R of seed N plays like "lineracer --headless --race R --autoplay --seed N+R".
// --jobs runs that many races at once (default: one per core). --shard I/N keeps the
// races whose position in the selection is I modulo N (the sweep driver splits the work
// so). --json prints one JSON object per race in place of the lines and the summary.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/DataManager.h"
#include "data/DataTableChecker.h"
#include "dev/RaceDevEntry.h"
#include "dev/ReportProfile.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"

namespace {

constexpr const char* kUsage =
    "usage: racereport [--from A] [--to B | --races LIST] [--skill S] [--seed N] [--only perfect|human]\n"
    "                  [--shard I/N] [--jobs J] [--json] [--quiet]\n";

// Settings filled by ParseArgs and read by main. After a successful parse, `races` holds the whole
// selection in playing order, whether it came from --races or from the from..to range, so later
// code need not look at `from` and `to` again.
struct Args {
    int from = 0, to = DataTableChecker::kRaceCount - 1;
    std::vector<int> races;  // --races: these, in this order, instead of from..to
    float skill = 0.5f;
    uint64_t seed = 1;
    // Empty means both bots are played.
    std::string only;
    // The index counts from 0 and stays below `shards`. The default 0 of 1 keeps everything,
    // because i % 1 is 0 for each position.
    int shard = 0, shards = 1;
    int jobs = 0;  // 0: one per core
    bool json = false;
    bool quiet = false;
};

// Accepts the text only if all of it is a number: "12x" stops at the x and empty text has no first
// character, so both are refused. A number too big for long is clamped by strtol to its limit and
// then fails the range check. On failure `out` keeps its old value.
bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < -1000000 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

// Stops at the first bad argument, prints its own message and returns false, so the caller only
// has to exit. On success each entry of `races` is a valid race index.
bool ParseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        // Takes the following word as the option's value by moving `i` on. At the end of the line
        // it returns null, the option's condition fails, no later branch matches either, and the
        // last else reports the option as bad.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        bool ok = true;
        if (s == "--quiet") a.quiet = true;
        else if (s == "--json") a.json = true;
        else if (s == "--from" && (v = next())) ok = ParseInt(v, a.from);
        else if (s == "--to" && (v = next())) ok = ParseInt(v, a.to);
        else if (s == "--skill" && (v = next())) a.skill = static_cast<float>(std::atof(v));
        else if (s == "--seed" && (v = next())) a.seed = std::strtoull(v, nullptr, 10);
        else if (s == "--only" && (v = next())) a.only = v, ok = a.only == "perfect" || a.only == "human";
        else if (s == "--jobs" && (v = next())) ok = ParseInt(v, a.jobs) && a.jobs >= 1;
        else if (s == "--races" && (v = next())) {
            // Splits at the commas and keeps order and duplicates, so "7,3,7" plays race 7 twice.
            // An empty item, as in "1,,2", fails in ParseInt and ends the loop. A second --races
            // adds to the first list.
            std::stringstream list(v);
            std::string item;
            while (ok && std::getline(list, item, ',')) {
                int race = 0;
                ok = ParseInt(item.c_str(), race);
                a.races.push_back(race);
            }
        } else if (s == "--shard" && (v = next())) {
            std::string text = v;
            size_t slash = text.find('/');
            // The conditions run left to right, so the bounds are tested only once both halves are
            // parsed. "2/8" gives shard 2 of 8, while "8/8" is refused as the last index is 7.
            // Requiring at least one shard also keeps main from taking a remainder by zero.
            ok = slash != std::string::npos && ParseInt(text.substr(0, slash).c_str(), a.shard) &&
                 ParseInt(text.substr(slash + 1).c_str(), a.shards) && a.shards >= 1 && a.shard >= 0 &&
                 a.shard < a.shards;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "racereport: bad argument near \"%s\"\n%s", s.c_str(), kUsage);
            return false;
        }
    }
    // An explicit list wins over the range. If `from` is greater than `to` nothing is added, and
    // an empty selection is still a valid one.
    if (a.races.empty())
        for (int r = a.from; r <= a.to; ++r) a.races.push_back(r);
    // Checked here rather than while parsing, so that one test covers listed races and ranges
    // alike.
    for (int r : a.races)
        if (r < 0 || r >= DataTableChecker::kRaceCount) {
            std::fprintf(stderr, "racereport: race %d is not in 0..%d\n", r, DataTableChecker::kRaceCount - 1);
            return false;
        }
    return true;
}

// Until the car templates are generated, the report drives plain boxes of the same size.
int ServeStandInCars(Engine& engine) {
    const DataManager& dm = DataManager::Instance();
    int served = 0;
    for (size_t id = 0; id < dm.carData.size(); ++id) {
        const std::string path = "Car/Car" + std::to_string(id);
        // A car whose template file can be found keeps it; only the others get a box.
        if (!engine.resources().Locate(path, {".json"}).empty()) continue;
        std::string error;
        JsonValue doc = JsonValue::Parse(R"({"name": "StandInCar", "children": [
            {"name": "cheshen", "position": [0, 0.75, 0], "components": [
              {"type": "MeshFilter", "primitive": "box", "size": [1.8, 1.0, 3.8]}, {"type": "MeshRenderer"}]},
            {"name": "carweiqi", "position": [0.4, 0.3, -1.9], "rotation": [0, 180, 0],
             "components": [{"type": "ParticleSystem", "startLifetime": 0.5, "startSpeed": 2, "startSize": 0.3}]}]})",
                                         &error);
        // A prefab is stored under the path that was just looked up without success. Only those
        // that compile are counted.
        if (auto prefab = Prefab::Compile(std::move(doc), path)) {
            engine.resources().Add(typeid(Prefab), path, std::move(prefab));
            ++served;
        }
    }
    return served;
}

// What a worker needs to play one race. `seed` is already the race's own, with the race number
// added by main, and `label` also picks the tally that the result goes into.
struct Job {
    std::string label;  // "perfect" or "human"
    float skill = 1;
    int race = 0;
    uint64_t seed = 1;
};

// Keeps three decimals for the JSON: a skill of 0.7f widened to double is about 0.69999999 and
// comes out as 0.7 again.
double Rounded(double v) { return std::round(v * 1000) / 1000; }

// One race in this (forked) process: a fresh engine and profile, then its JSON line.
std::string PlayOne(const Job& job) {
    // Declared outside the block that holds the engine, so the profile outlives the engine built
    // from its config.
    ReportProfile profile("racereport", job.seed);
    // Has to be set before the engine is constructed, since the constructor is handed this config.
    profile.config().drawsNothing = true;
    JsonValue line = JsonValue::MakeObject();
    line.Set("bot", JsonValue::MakeString(job.label));
    line.Set("skill", JsonValue::MakeNumber(Rounded(job.skill)));
    line.Set("seed", JsonValue::MakeInteger(static_cast<int64_t>(job.seed)));
    line.Set("race", JsonValue::MakeInteger(job.race));
    {
        Engine engine(profile.config());
        RaceRecorder::Outcome out;
        bool built = DataTableChecker::CheckAndCreateDataManager();
        if (built) {
            // Needs the data manager for its list of cars, and must come before the race is run so
            // that the boxes are in place by then.
            line.Set("standIns", JsonValue::MakeInteger(ServeStandInCars(engine)));
            RaceDevEntry::Options o;
            o.race = job.race;
            o.autoplay = true;
            o.skill = job.skill;
            o.seed = job.seed;
            o.maxSeconds = 300;
            // From here `built` means that both the data tables and the race run succeeded. If
            // either failed, the line carries no outcome fields and main leaves the race out of
            // the tallies.
            built = RaceDevEntry::RunHeadless(engine, o, out);
        }
        line.Set("built", JsonValue::MakeBool(built));
        if (built) {
            line.Set("decided", JsonValue::MakeBool(out.decided));
            line.Set("won", JsonValue::MakeBool(out.won));
            line.Set("simulated", JsonValue::MakeNumber(Rounded(out.simulatedSeconds)));
            line.Set("wall", JsonValue::MakeNumber(Rounded(out.wallSeconds)));
            JsonValue racers = JsonValue::MakeArray();
            // Tally::Add reads these keys back by name and takes a missing one as 0, so a key
            // renamed on one side only would give wrong totals without an error.
            for (const RaceRecorder::Racer& r : out.racers) {
                if (!r.present) continue;
                JsonValue racer = JsonValue::MakeObject();
                racer.Set("role", JsonValue::MakeString(r.role));
                racer.Set("place", JsonValue::MakeInteger(r.place));
                racer.Set("finish", JsonValue::MakeNumber(Rounded(r.finishTime)));
                racer.Set("wrecks", JsonValue::MakeInteger(r.wrecks));
                racer.Set("misled", JsonValue::MakeInteger(r.wrecksMisled));
                racer.Set("fair", JsonValue::MakeInteger(r.wrecksFair));
                racers.Push(std::move(racer));
            }
            line.Set("racers", std::move(racers));
            line.Set("line", JsonValue::MakeString(out.Line()));
        }
    }
    // The text must stay on a single line, because PlayAll keeps only what comes before the first
    // newline.
    return line.Dump();
}

// Plays the jobs in worker processes, at most `jobs` at once; `done` hears each result in
// job order as soon as it and all before it are in.
template <class Done>
bool PlayAll(const std::vector<Job>& all, int jobs, const Done& done) {
    // A worker in flight: its index in `all` and the read end of its pipe, which the parent closes
    // after collecting the result.
    struct Running {
        size_t job;
        int fd;
    };
    std::map<pid_t, Running> running;
    // Results that wait for an earlier job. If jobs finish in the order 2, 0, 1, then 2 is held, 0
    // is reported at once, and the arrival of 1 releases both 1 and 2.
    std::map<size_t, std::string> results;
    size_t next = 0, reported = 0;
    bool ok = true;
    // fork copies unflushed output into the child, where a flush would print it a second time. The
    // callback in main flushes after each result, so the buffer is empty again at later forks.
    std::fflush(stdout);
    while (reported < all.size()) {
        // Tops the workers up to the limit before waiting, so a finished one is replaced on the
        // next round.
        while (next < all.size() && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            if (pipe(fds) != 0) return false;
            pid_t pid = fork();
            if (pid < 0) return false;
            if (pid == 0) {
                close(fds[0]);
                std::string out = PlayOne(all[next]) + "\n";
                size_t at = 0;
                // write may take only part of the data, so it goes on from where it stopped. An
                // error ends the child with status 1, which the parent counts as a failed worker.
                while (at < out.size()) {
                    ssize_t n = write(fds[1], out.data() + at, out.size() - at);
                    if (n <= 0) _exit(1);
                    at += static_cast<size_t>(n);
                }
                // Leaves without exit handlers, static destructors or a stdio flush, all of which
                // the child has inherited from the parent.
                _exit(0);
            }
            // The parent's copy of the write end must go, or the read loop below would never reach
            // the end of the data. Closing it before the next fork also keeps later children from
            // inheriting it.
            close(fds[1]);
            // `next` moves on only in the parent; the child has its own copy and still sees the
            // index it was forked for.
            running[pid] = {next++, fds[0]};
        }
        int status = 0;
        // Waits for whichever worker ends first, so a slow race does not hold up the start of
        // others.
        pid_t pid = waitpid(-1, &status, 0);
        auto it = running.find(pid);
        if (it == running.end()) continue;
        // A result is one short line, far below the pipe's buffer: the child never blocks.
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = read(it->second.fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
        close(it->second.fd);
        // Covers a worker killed by a signal, one that left with an error and one that wrote
        // nothing.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
            std::fprintf(stderr, "racereport: the worker of race %d failed\n", all[it->second.job].race);
            ok = false;
            // A failed job still needs a result in its slot: reporting goes strictly by index and
            // would otherwise stop here, and the outer loop with it.
            text = "{\"built\": false}\n";
        }
        results[it->second.job] = text.substr(0, text.find('\n'));
        running.erase(it);
        // Hands on the unbroken run of results from `reported` onwards and stops at the first gap.
        for (auto r = results.find(reported); r != results.end(); r = results.find(reported)) {
            done(all[reported], r->second);
            results.erase(r);
            ++reported;
        }
    }
    return ok;
}

// Running totals for one bot, fed with the JSON lines of races that were built.
struct Tally {
    int races = 0, decided = 0, won = 0;
    // The fair and misled counts are parts of `opponentWrecks`; Summary prints what is left over
    // as "elsewhere".
    int playerWrecks = 0, opponentWrecks = 0, opponentFair = 0, opponentMisled = 0;
    double simulated = 0, wall = 0;
    std::map<int, std::pair<int, int>> byBand;  // band of 20 big levels -> (won, races)

    void Add(int race, const JsonValue& line) {
        races++;
        // A missing key or one of another type reads as false here and as 0 below, so an
        // incomplete line lowers the sums but does not stop the report.
        auto flag = [&](const char* key) { const JsonValue* v = line.Find(key); return v && v->isBool() && v->asBool(); };
        auto number = [](const JsonValue& o, const char* key) { const JsonValue* v = o.Find(key); return v && v->isNumber() ? v->asDouble() : 0.0; };
        decided += flag("decided");
        won += flag("won");
        simulated += number(line, "simulated");
        wall += number(line, "wall");
        if (const JsonValue* racers = line.Find("racers"); racers && racers->isArray())
            for (const JsonValue& r : racers->items()) {
                const JsonValue* role = r.Find("role");
                const int wrecks = static_cast<int>(number(r, "wrecks"));
                // Any racer whose role is not "player", or is missing, counts as an opponent.
                if (role && role->isString() && role->asString() == "player") {
                    playerWrecks += wrecks;
                } else {
                    opponentWrecks += wrecks;
                    opponentFair += static_cast<int>(number(r, "fair"));
                    opponentMisled += static_cast<int>(number(r, "misled"));
                }
            }
        // Two consecutive races make up a big level. Race 87 gives level index 43 and band 2,
        // which Summary prints as 41-60.
        auto& band = byBand[(race / 2) / 20];
        band.first += flag("won");
        band.second++;
    }
};

// The divisions are guarded, so a tally without races or wall time prints zeros.
void Summary(const std::string& label, const Tally& t) {
    std::printf("\n%s: %d races, %d decided, won %d (%.1f %%)\n", label.c_str(), t.races, t.decided, t.won,
                t.races ? 100.0 * t.won / t.races : 0.0);
    std::printf("  wrecks: player %d; opponents %d (after misleading advice %d, after fair advice %d, elsewhere %d)\n",
                t.playerWrecks, t.opponentWrecks, t.opponentMisled, t.opponentFair,
                t.opponentWrecks - t.opponentMisled - t.opponentFair);
    std::printf("  win rate by big level:");
    for (const auto& [band, wr] : t.byBand)
        std::printf("  %d-%d %.0f %%", band * 20 + 1, band * 20 + 20, wr.second ? 100.0 * wr.first / wr.second : 0.0);
    // Wall time includes building each race; simulated time includes its matching screen
    // (2.5 s) and countdown (3 s).
    const double simulated = t.simulated + 5.5 * t.races;
    // `wall` adds up the races' own times even when they ran side by side, so it can exceed the
    // time that passed; main prints that one separately. With 10 races of 60 s each, the simulated
    // time is 600 + 55 = 655 s.
    std::printf("\n  simulated %.0f s in %.1f s of race wall time (%.0f times real time, %.0f ms per race)\n", simulated,
                t.wall, t.wall > 0 ? simulated / t.wall : 0.0, t.races ? 1000.0 * t.wall / t.races : 0.0);
}

}  // namespace

// Exit status: 2 for bad arguments, 1 when a worker failed or could not be started, 3 when the
// perfect bot did not win all its tallied races, otherwise 0. With --json only 0, 1 and 2 occur.
int main(int argc, char** argv) {
    Args a;
    if (!ParseArgs(argc, argv, a)) return 2;
    // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of one.
    const int jobs = a.jobs > 0 ? a.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

    std::vector<Job> all;
    std::vector<std::string> bots;
    if (a.only.empty() || a.only == "perfect") bots.push_back("perfect");
    if (a.only.empty() || a.only == "human") bots.push_back("human");
    // The position in the list decides the shard, not the race number: of races 10, 20, 30, 40,
    // 50, shard 1/2 keeps 20 and 40. Both bots get the same races, with the perfect bot's jobs
    // first.
    for (const std::string& bot : bots)
        for (size_t i = 0; i < a.races.size(); ++i)
            if (static_cast<int>(i % static_cast<size_t>(a.shards)) == a.shard)
                all.push_back({bot, bot == "perfect" ? 1.0f : a.skill, a.races[i], a.seed + static_cast<uint64_t>(a.races[i])});

    std::map<std::string, Tally> tallies;
    std::map<std::string, double> walls;
    int standIns = 0;
    const auto start = std::chrono::steady_clock::now();
    // Runs in the parent, one result at a time and in job order, so the tallies need no locking.
    const bool ok = PlayAll(all, jobs, [&](const Job& job, const std::string& text) {
        if (a.json) {
            std::printf("%s\n", text.c_str());
            std::fflush(stdout);
            return;
        }
        std::string error;
        JsonValue line = JsonValue::Parse(text, &error);
        const JsonValue* built = line.Find("built");
        if (!built || !built->isBool() || !built->asBool()) {
            std::printf("%-7s race %d: cannot be built\n", job.label.c_str(), job.race);
        } else {
            // Overwritten rather than added up: each race looks for the templates afresh, so a sum
            // would count the same missing cars once per race.
            if (const JsonValue* s = line.Find("standIns"); s && s->isNumber()) standIns = static_cast<int>(s->asInt64());
            tallies[job.label].Add(job.race, line);
            const JsonValue* outcome = line.Find("line");
            if (!a.quiet && outcome && outcome->isString()) std::printf("%-7s %s\n", job.label.c_str(), outcome->asString().c_str());
        }
        // Time since the common start, overwritten at each result, so it ends as the moment the
        // bot's last race was reported.
        walls[job.label] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fflush(stdout);
    });
    // In JSON mode nothing was tallied, so there is no summary to print and no win rate to judge.
    if (a.json) return ok ? 0 : 1;

    if (standIns) std::printf("note: %d car templates missing, stand-in boxes used\n", standIns);
    int status = ok ? 0 : 1;
    if (const auto it = tallies.find("perfect"); it != tallies.end()) {
        Summary("perfect bot", it->second);
        std::printf("  all races with the perfect bot: %.1f s of wall time, %d at once\n", walls["perfect"], jobs);
        if (it->second.won != it->second.races) status = 3;
    }
    if (const auto it = tallies.find("human"); it != tallies.end()) {
        char label[64];
        std::snprintf(label, sizeof label, "human-like bot (skill %.2f)", a.skill);
        Summary(label, it->second);
    }
    return status;
}
