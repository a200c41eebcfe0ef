// framingreport: every race played headless by the perfect bot; per track and camera, the
// frames where the player's car or the next obstacle leaves the safe area of a portrait
// 9:16 or a landscape 16:9 screen, is hidden behind scenery, a bridge or another stretch of
// road, or has such things close in front of the lens (with what it was), and a summary per
// camera. Frames where another obstacle (mostly the one just passed) is in the way are
// counted beside, by obstacle kind.
//
//   framingreport [--from A] [--to B] [--seed N] [--all] [--no-bonus]
//   (--all: also tracks with no frame out; the 24 bonus levels follow the races unless
//   --no-bonus)
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "data/DataManager.h"
#include "data/DataTableChecker.h"
#include "dev/FramingCheck.h"
#include "dev/ReportProfile.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

int main(int argc, char** argv) {
    int from = 0, to = 239;
    uint64_t seed = 1;
    bool all = false, bonus = true;
    for (int i = 1; i < argc; ++i) {
        const std::string s = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (s == "--all") all = true;
        else if (s == "--no-bonus") bonus = false;
        else if (s == "--from" && v) from = std::atoi(argv[++i]);
        else if (s == "--to" && v) to = std::atoi(argv[++i]);
        else if (s == "--seed" && v) seed = std::strtoull(argv[++i], nullptr, 10);
        else {
            std::fprintf(stderr, "usage: framingreport [--from A] [--to B] [--seed N] [--all] [--no-bonus]\n");
            return 2;
        }
    }
    int status = 0;
    {
        std::map<std::string, FramingCheck::Tally> total;
        std::map<std::string, int> hiddenBy;
        int tracks = 0, tracksOut = 0;
        // Races first, then the bonus levels ("bonus K"), each with its own tally.
        const int bonusCount = bonus ? 24 : 0;
        for (int k = 0; k <= to - from + bonusCount; ++k) {
            const bool isBonus = k > to - from;
            const int index = isBonus ? k - (to - from + 1) : from + k;
            const std::string name = (isBonus ? "bonus " : "race ") + std::to_string(index);
            FramingCheck check;
            const uint64_t own = seed + static_cast<uint64_t>(index);
            // Every track on a fresh engine and profile of its own (never the player's): what
            // earlier races left in the profile (gold, stock, cars) must not change this one.
            ReportProfile profile("framingreport", seed);
            Engine engine(profile.config());
            if (!DataTableChecker::CheckAndCreateDataManager()) return 1;
            if (!(isBonus ? check.PlayBonus(engine, index, own) : check.PlayRace(engine, index, own))) {
                std::printf("%s: not played to the end\n", name.c_str());
                status = 1;
                continue;
            }
            ++tracks;
            tracksOut += check.FramesOut() + check.FramesHidden() > 0;
            for (const auto& [camera, t] : check.byCamera) {
                FramingCheck::Tally& sum = total[camera];
                sum.frames += t.frames;
                for (int s = 0; s < 2; ++s) {
                    sum.carOut[s] += t.carOut[s];
                    sum.obstacleOut[s] += t.obstacleOut[s];
                }
                sum.carHidden += t.carHidden;
                sum.obstacleHidden += t.obstacleHidden;
                sum.covered += t.covered;
                sum.obstacleInWay += t.obstacleInWay;
                sum.obstacleAheadInWay += t.obstacleAheadInWay;
                if (t.Out() + t.Hidden() + t.obstacleInWay == 0 && !all) continue;
                std::printf("%-9s %-13s frames %5d  car out %4d / %4d  obstacle out %4d / %4d  hidden car %4d"
                            " obstacle %4d  covered %4d  obstacle in the way %4d (%4d ahead)\n",
                            name.c_str(), camera.c_str(), t.frames, t.carOut[0], t.carOut[1], t.obstacleOut[0],
                            t.obstacleOut[1], t.carHidden, t.obstacleHidden, t.covered, t.obstacleInWay, t.obstacleAheadInWay);
            }
            for (const auto& [what, frames] : check.hiddenBy) {
                // Obstacles by kind ("Obstacles/Hammer"), still things one by one per track.
                std::string kind = what;
                if (kind.find("Obstacles/") != std::string::npos)
                    while (!kind.empty() && std::isdigit(static_cast<unsigned char>(kind.back()))) kind.pop_back();
                else
                    std::printf("%-9s   %s: %d frames\n", name.c_str(), what.c_str(), frames);
                hiddenBy[kind] += frames;
            }
        }
        std::printf("\n%d tracks, %d with frames out (figures: 9:16 / 16:9)\n", tracks, tracksOut);
        int out = 0, hidden = 0, inWay = 0, ahead = 0;
        for (const auto& [camera, t] : total) {
            std::printf("  %-13s frames %7d  car out %6d / %6d  obstacle out %6d / %6d  hidden car %6d"
                        " obstacle %6d  covered %6d  obstacle in the way %6d (%6d ahead)\n",
                        camera.c_str(), t.frames, t.carOut[0], t.carOut[1], t.obstacleOut[0], t.obstacleOut[1],
                        t.carHidden, t.obstacleHidden, t.covered, t.obstacleInWay, t.obstacleAheadInWay);
            out += t.Out();
            hidden += t.Hidden();
            inWay += t.obstacleInWay;
            ahead += t.obstacleAheadInWay;
        }
        for (const auto& [what, frames] : hiddenBy) std::printf("  %s: %d frames\n", what.c_str(), frames);
        std::printf("frames out: %d\nframes hidden: %d\nframes with another obstacle in the way (not failed): %d, "
                    "%d of them by one still to come\n",
                    out, hidden, inWay, ahead);
        if (out + hidden > 0 && status == 0) status = 3;
    }
    return status;
}
