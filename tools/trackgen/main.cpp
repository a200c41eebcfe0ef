// trackgen: writes every race track ("LevelDesign/Track0" .. "Track239"), every bonus
// track ("JiangLiLevel/JiangLi0" .. "JiangLi23"), the obstacle templates they nest, their
// road meshes and materials into an assets folder. Deterministic: the same sources give the
// same bytes.
//
//   trackgen ASSETS_DIR [--races N] [--bonus N] [--only INDEX] [--threads N] [--report]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tools/trackgen/BonusTrack.h"
#include "tools/trackgen/ObstacleKinds.h"
#include "tools/trackgen/RaceTrack.h"
#include "tools/trackgen/TrackCommon.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: trackgen ASSETS_DIR [--races N] [--bonus N] [--only INDEX] [--threads N] [--report]\n");
    return 2;
}

}  // namespace

// Exit status is 2 for a bad command line, 1 when a shared file cannot be written or a track
// fails, and 0 otherwise. Shared materials and obstacle templates are written on this thread
// first, and the track workers start only when all of those succeeded.
int main(int argc, char** argv) {
    // A flag in the folder's place ("--help") would otherwise become a folder of that name.
    if (argc < 2 || argv[1][0] == '-') return Usage();
    std::string assets = argv[1];
    int races = 240, bonus = 24, only = -1;
    // hardware_concurrency may return 0 when the count is unknown, so the default is held between
    // 1 and 8.
    unsigned threads = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    bool report = false;
    for (int i = 2; i < argc; ++i) {
        // Takes the argument after the flag and moves `i` past it. With nothing left it returns
        // false, so the flag matches no branch below and the run ends in Usage.
        auto next = [&](int& out) {
            if (i + 1 >= argc) return false;
            out = std::atoi(argv[++i]);
            return true;
        };
        int v = 0;
        if (!std::strcmp(argv[i], "--races") && next(races)) continue;
        if (!std::strcmp(argv[i], "--bonus") && next(bonus)) continue;
        if (!std::strcmp(argv[i], "--only") && next(only)) continue;
        if (!std::strcmp(argv[i], "--threads") && next(v)) {
            // At least one worker is needed, because the jobs run only on the pool and zero
            // threads would leave every report at its default.
            threads = static_cast<unsigned>(std::max(1, v));
            continue;
        }
        if (!std::strcmp(argv[i], "--report")) {
            report = true;
            continue;
        }
        return Usage();
    }
    const auto t0 = std::chrono::steady_clock::now();

    bool ok = WriteSharedMaterials(assets);
    // `&=` does not short-circuit, so the remaining files are still attempted after one fails and
    // the failure is remembered in `ok`.
    for (int i = 0; i < ThemeCount(); ++i) ok &= WriteThemeMaterials(assets, ThemeAt(i));
    for (const ObstacleKind& k : ObstacleKinds()) {
        ok &= WriteFile(assets + "/" + k.TemplatePath() + ".json", ObstacleTemplateJson(k).Dump());
        ok &= WriteFile(assets + "/" + k.TemplatePath() + ".controller.json", ObstacleControllerJson(k).Dump());
    }
    if (!ok) {
        std::fprintf(stderr, "trackgen: cannot write into %s\n", assets.c_str());
        return 1;
    }

    // Jobs: race tracks, then bonus tracks. Each job is independent and seeded by its index.
    std::vector<int> jobs;
    for (int i = 0; i < races; ++i)
        if (only < 0 || only == i) jobs.push_back(i);
    // Adding 1000 marks a job as a bonus track in the same list: 1003 is bonus track 3, while 85
    // is race 85. This relies on race indices staying below 1000. With --only, no bonus track is
    // queued.
    for (int j = 0; j < bonus; ++j)
        if (only < 0) jobs.push_back(1000 + j);
    // Sized before the threads start and never resized, so each worker can write its own slot
    // without a lock.
    std::vector<TrackReport> reports(jobs.size());
    std::atomic<size_t> next{0};
    auto work = [&]() {
        // fetch_add hands each index to exactly one worker, and a worker stops at the first index
        // past the end. Jobs may finish in any order, but reports stay in job order.
        for (size_t k; (k = next.fetch_add(1)) < jobs.size();)
            reports[k] = jobs[k] >= 1000 ? BuildBonusTrack(jobs[k] - 1000, assets) : BuildRaceTrack(jobs[k], assets);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    // Every worker must be joined before the reports are read below.
    for (auto& t : pool) t.join();

    int failed = 0, obstacles = 0, slowed = 0, redrawn = 0;
    // Starting values for the minimums; they are printed unchanged when no race track was built.
    float narrowest = 1, closest = 1e9f;
    for (size_t k = 0; k < jobs.size(); ++k) {
        const TrackReport& r = reports[k];
        if (!r.ok) {
            std::fprintf(stderr, "trackgen: %s\n", r.error.c_str());
            ++failed;
            continue;
        }
        obstacles += r.obstacles;
        slowed += r.slowdowns;
        if (jobs[k] < 1000) narrowest = std::min(narrowest, r.narrowestWindow);
        const bool race = jobs[k] < 1000;
        if (race) {
            // Counts tracks that needed a redraw, not the number of redraws.
            redrawn += r.phaseRedraws > 0 ? 1 : 0;
            closest = std::min(closest, r.cleanLead);
        }
        if (report) {
            std::string clean;
            if (race) {
                char text[96];
                std::snprintf(text, sizeof text, ", clean lead %.2f s in %.1f s", r.cleanLead, r.cleanTime);
                clean = text;
                if (r.phaseRedraws) clean += " after " + std::to_string(r.phaseRedraws) + " phase draws";
            }
            std::printf("%s %d: %.0f m, %d obstacles, %d slowed, %d extra margins, narrowest window %.3f, "
                        "heading %.0f..%.0f, height range %.1f m, %d plan%s%s%s\n",
                        race ? "race" : "bonus", race ? jobs[k] : jobs[k] - 1000, r.length, r.obstacles, r.slowdowns,
                        r.erosionSteps, r.narrowestWindow, r.headingMin, r.headingMax, r.heightRange, r.layoutDraws,
                        r.layoutDraws == 1 ? "" : "s", r.tameLayout ? " (gentle)" : "", clean.c_str());
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("trackgen: %zu tracks, %d obstacles (%d slowed down to be fair), narrowest window %.3f, "
                "closest clean lead %.2f s (%d tracks with phases drawn again), %.2f s\n",
                jobs.size() - failed, obstacles, slowed, narrowest, closest, redrawn, seconds);
    return failed ? 1 : 0;
}
