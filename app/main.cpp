#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "data/DataTableChecker.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/sdk/AnalyticsService.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::Parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "lineracer: %s\n", error.c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (cl->analyticsReport) return PrintAnalyticsReport(std::cout);
    if (!cl->headless) {
        std::fprintf(stderr, "lineracer: the windowed game is not built yet; run it headless: lineracer --headless --frames 600\n");
        return 1;
    }

    EngineConfig config;
    config.headless = true;
    config.seed = cl->seed;
    Engine engine(config);
    // The game cannot run without its tables; a first launch also stores car 0 as owned.
    if (!DataTableChecker::CheckAndCreateDataManager()) return 1;
    if (!engine.LoadSceneNow(0)) {
        Debug::LogError("The first scene cannot be loaded; see the lines above");
        return 1;
    }
    int frames = cl->frames >= 0 ? cl->frames : (cl->seconds >= 0 ? static_cast<int>(cl->seconds * 60 + 0.5) : 600);
    auto start = std::chrono::steady_clock::now();
    engine.StepFrames(frames);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("frames %d, simulated %.2f s, wall %.3f s\n", engine.frameCount, engine.time, wall);
    return 0;
}
