// racereport: every race of the sequence, headless, with the perfect bot and with a
// human-like one; one line per race and a summary.
//
//   racereport [--from A] [--to B] [--skill S] [--seed N] [--only perfect|human] [--quiet]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/DataTableChecker.h"
#include "dev/RaceDevEntry.h"
#include "platform/backends/StandardModules.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"

namespace {

struct Args {
    int from = 0, to = 239;
    float skill = 0.5f;
    uint64_t seed = 1;
    std::string only;
    bool quiet = false;
};

bool ParseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (s == "--quiet") a.quiet = true;
        else if (s == "--from" && (v = next())) a.from = std::atoi(v);
        else if (s == "--to" && (v = next())) a.to = std::atoi(v);
        else if (s == "--skill" && (v = next())) a.skill = static_cast<float>(std::atof(v));
        else if (s == "--seed" && (v = next())) a.seed = std::strtoull(v, nullptr, 10);
        else if (s == "--only" && (v = next())) a.only = v;
        else {
            std::fprintf(stderr, "usage: racereport [--from A] [--to B] [--skill S] [--seed N] [--only perfect|human] [--quiet]\n");
            return false;
        }
    }
    return true;
}

// Until the car templates are generated, the report drives plain boxes of the same size.
void ServeStandInCars(Engine& engine) {
    const DataManager& dm = DataManager::Instance();
    int served = 0;
    for (size_t id = 0; id < dm.carData.size(); ++id) {
        const std::string path = "Car/Car" + std::to_string(id);
        if (!engine.resources().Locate(path, {".json"}).empty()) continue;
        std::string error;
        JsonValue doc = JsonValue::Parse(R"({"name": "StandInCar", "children": [
            {"name": "cheshen", "position": [0, 0.75, 0], "components": [
              {"type": "MeshFilter", "primitive": "box", "size": [1.8, 1.0, 3.8]}, {"type": "MeshRenderer"}]},
            {"name": "carweiqi", "position": [0.4, 0.3, -1.9], "rotation": [0, 180, 0],
             "components": [{"type": "ParticleSystem", "startLifetime": 0.5, "startSpeed": 2, "startSize": 0.3}]}]})",
                                         &error);
        if (auto prefab = Prefab::Compile(std::move(doc), path)) {
            engine.resources().Add(typeid(Prefab), path, std::move(prefab));
            ++served;
        }
    }
    if (served) std::printf("note: %d car templates missing, stand-in boxes used\n", served);
}

struct Tally {
    int races = 0, decided = 0, won = 0;
    int playerWrecks = 0, opponentWrecks = 0, opponentFair = 0, opponentMisled = 0;
    double simulated = 0, wall = 0;
    std::map<int, std::pair<int, int>> byBand;  // band of 20 big levels -> (won, races)
};

void Run(Engine& engine, const Args& a, const char* label, float skill, Tally& t) {
    for (int race = a.from; race <= a.to; ++race) {
        RaceDevEntry::Options o;
        o.race = race;
        o.autoplay = true;
        o.skill = skill;
        o.seed = a.seed + static_cast<uint64_t>(race);
        o.maxSeconds = 300;
        RaceRecorder::Outcome out;
        if (!RaceDevEntry::RunHeadless(engine, o, out)) {
            std::printf("%s %s\n", label, ("race " + std::to_string(race) + ": cannot be built").c_str());
            continue;
        }
        t.races++;
        t.decided += out.decided;
        t.won += out.won;
        t.playerWrecks += out.racers[0].wrecks;
        for (int i = 1; i < 3; ++i) {
            t.opponentWrecks += out.racers[i].wrecks;
            t.opponentFair += out.racers[i].wrecksFair;
            t.opponentMisled += out.racers[i].wrecksMisled;
        }
        t.simulated += out.simulatedSeconds;
        t.wall += out.wallSeconds;
        auto& band = t.byBand[(race / 2) / 20];
        band.first += out.won;
        band.second++;
        if (!a.quiet) std::printf("%-7s %s\n", label, out.Line().c_str());
        std::fflush(stdout);
    }
}

void Summary(const char* label, const Tally& t) {
    std::printf("\n%s: %d races, %d decided, won %d (%.1f %%)\n", label, t.races, t.decided, t.won,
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
    std::printf("\n  simulated %.0f s in %.1f s of wall time (%.0f times real time, %.0f ms per race)\n", simulated,
                t.wall, t.wall > 0 ? simulated / t.wall : 0.0, t.races ? 1000.0 * t.wall / t.races : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!ParseArgs(argc, argv, a)) return 2;
    // A profile of its own, so the report never touches the player's.
    const std::filesystem::path user = std::filesystem::temp_directory_path() /
                                       ("racereport-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    EngineConfig config;
    config.headless = true;
    config.seed = a.seed;
    config.userDir = (user / "data").string();
    config.configDir = (user / "config").string();
    config.logToFile = false;
    config.installModules = InstallStandardModules;
    Debug::SetQuiet(true);
    int status = 0;
    {
        Engine engine(config);
        if (!DataTableChecker::CheckAndCreateDataManager()) return 1;
        ServeStandInCars(engine);
        Tally perfect, human;
        const auto start = std::chrono::steady_clock::now();
        if (a.only.empty() || a.only == "perfect") Run(engine, a, "perfect", 1.0f, perfect);
        const double perfectWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (a.only.empty() || a.only == "human") Run(engine, a, "human", a.skill, human);
        if (perfect.races) {
            Summary("perfect bot", perfect);
            std::printf("  all races with the perfect bot: %.1f s of wall time\n", perfectWall);
        }
        if (human.races) Summary(("human-like bot (skill " + std::to_string(a.skill).substr(0, 4) + ")").c_str(), human);
        if (perfect.races && perfect.won != perfect.races) status = 3;
    }
    std::error_code ec;
    std::filesystem::remove_all(user, ec);
    return status;
}
