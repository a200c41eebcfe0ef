#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/BuildInfo.h"
#include "app/CommandLine.h"
#include "dev/BonusDevEntry.h"
#include "data/DataManager.h"
#include "data/DataTableChecker.h"
#include "dev/CarGallery.h"
#include "dev/LookSheet.h"
#include "dev/MenuShots.h"
#include "dev/Playthrough.h"
#include "dev/RaceDevEntry.h"
#include "dev/TrackPreview.h"
#include "platform/backends/StandardModules.h"
#include "platform/backends/render/SdlBackends.h"
#include "platform/backends/render/SdlWindowOpening.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/dev/RenderTestCard.h"
#include "platform/dev/UiGallery.h"
#include "platform/sdk/AnalyticsService.h"

namespace {

using Clock = std::chrono::steady_clock;

SdlWindowOptions WindowOptions(const CommandLine& cl, bool hidden) {
    SdlWindowOptions options;
    options.fullscreen = cl.fullscreen;
    options.hidden = hidden;
    if (cl.windowWidth > 0) {
        options.width = cl.windowWidth;
        options.height = cl.windowHeight;
    }
    return options;
}

// Gives the engine the real window and renderer; `hidden` for headless screenshots and
// tool pictures.
bool AttachWindow(Engine& engine, SdlBackends backends, bool hidden) {
    if (!backends) {
        Debug::LogError("No window can be opened (" + backends.error + "); run with --headless");
        return false;
    }
    if (backends.videoDriver == "offscreen" && !hidden)
        Debug::Log("No display found: the game draws offscreen (see --screenshot)");
    engine.SetWindow(std::move(backends.window));
    engine.SetRenderer(std::move(backends.renderer));
    return true;
}

bool InstallWindow(Engine& engine, const CommandLine& cl, bool hidden) {
    return AttachWindow(engine, CreateSdlBackends(WindowOptions(cl, hidden)), hidden);
}

// Windowed: real frame times (clamped so a stall never becomes a jump) until the window
// closes or `wallSeconds` have passed; while the window has lost focus the game holds at
// zero time and sleeps.
// A timed run ends with one line of the times between presents after the first frame, and
// one of the frames that drew the 3D view (a loading screen over the whole window hides it
// and costs a fraction of a race frame).
void RunWindowed(Engine& engine, double wallSeconds) {
    auto start = Clock::now();
    auto last = start;
    std::vector<float> periods, scenePeriods;
    int frames = 0;
    bool lastShowedScene = false;
    float slowest = 0, slowestAt = 0;
    while (wallSeconds < 0 || std::chrono::duration<double>(last - start).count() < wallSeconds) {
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (wallSeconds >= 0 && ++frames > 2) {  // the first frame's own time is not in
            periods.push_back(dt * 1000);
            if (lastShowedScene) scenePeriods.push_back(dt * 1000);
            if (dt > slowest) {
                slowest = dt;
                slowestAt = std::chrono::duration<float>(now - start).count();
            }
        }
        if (dt > 0.1f) dt = 0.1f;
        if (engine.applicationPaused()) {
            dt = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!engine.Frame(dt)) break;
        lastShowedScene = engine.renderer().LastFrameShowedScene();
    }
    if (periods.empty()) return;
    // Where the largest gap fell and how many frames missed two refreshes, to find hitches.
    auto over33 = [](const std::vector<float>& ms) { return std::count_if(ms.begin(), ms.end(), [](float m) { return m > 33; }); };
    const auto allOver33 = over33(periods), sceneOver33 = over33(scenePeriods);
    std::sort(periods.begin(), periods.end());
    std::sort(scenePeriods.begin(), scenePeriods.end());
    char line[200];
    std::snprintf(line, sizeof line, "Frame times: median %.2f ms, min %.2f, max %.2f (at %.2f s) over %zu frames, %td over 33 ms",
                  periods[periods.size() / 2], periods.front(), periods.back(), slowestAt, periods.size(), allOver33);
    Debug::Log(line);
    if (scenePeriods.empty()) return;
    std::snprintf(line, sizeof line, "Frame times with the 3D view: median %.2f ms, min %.2f, max %.2f over %zu frames, %td over 33 ms",
                  scenePeriods[scenePeriods.size() / 2], scenePeriods.front(), scenePeriods.back(), scenePeriods.size(), sceneOver33);
    Debug::Log(line);
}

}  // namespace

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
    if (cl->version) {
        std::printf("%s\n", BuildInfo::Line().c_str());
        return 0;
    }
    if (cl->analyticsReport) return PrintAnalyticsReport(std::cout);

    // The game's window opens on a thread of its own from the start (SDL's video, the GL
    // driver and its warm-up take longer than everything else before the first frame)
    // while the engine starts and the tables and the home screen load. Tools open their
    // own windows.
    const bool tool = !cl->gallery.empty() || !cl->trackPreview.empty() || !cl->uiGallery.empty() ||
                      !cl->renderTest.empty() || !cl->lookSheet.empty() || !cl->menuShots.empty();
    const bool windowed = !cl->headless;
    std::optional<SdlWindowOpening> opening;
    if (!tool && (windowed || !cl->screenshot.empty())) opening.emplace(WindowOptions(*cl, !windowed));

    EngineConfig config;
    config.headless = cl->headless || !cl->renderTest.empty() || !cl->gallery.empty() || !cl->uiGallery.empty() || !cl->trackPreview.empty();
    config.seed = cl->seed;
    config.drawsNothing = cl->headless;  // a hidden window (--screenshot) still draws
    config.installModules = InstallStandardModules;
    config.firstLogLine = BuildInfo::Line();
    // The menu pictures play on a made-up profile: never the player's own.
    if (!cl->menuShots.empty()) config.userDir = config.configDir = cl->menuShots + "/profile";
    // The look sheet plays on a made-up profile too, removed once the engine has closed it.
    struct RemoveOnExit {
        std::string dir;
        ~RemoveOnExit() {
            std::error_code ignored;
            if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
        }
    } lookProfile;
    if (!cl->lookSheet.empty()) {
        config.headless = true;  // the sheet opens its own hidden window
        config.userDir = config.configDir = lookProfile.dir = cl->lookSheet + ".profile";
        if (config.seed == 0) config.seed = 1;  // not the clock: the same sheet every run
    }
    Engine engine(config);
    Debug::Log("Assets in " + engine.config().assetsRoot);

    if (!cl->gallery.empty()) return CarGallery::Write(cl->gallery) ? 0 : 1;
    if (!cl->trackPreview.empty()) return TrackPreview::Render(engine, cl->trackPreview, cl->trackPreviewFile) ? 0 : 1;
    if (!cl->uiGallery.empty()) return UiGallery::Render(engine, cl->uiGallery) ? 0 : 1;
    if (!cl->renderTest.empty()) return RenderTestCard::Render(engine, cl->renderTest) ? 0 : 1;

    if (!cl->lookSheet.empty()) {
        return DataTableChecker::CheckAndCreateDataManager() && LookSheet::Render(engine, cl->lookSheet) ? 0 : 1;
    }
    if (!cl->menuShots.empty()) {
        if (!InstallWindow(engine, *cl, true) || !DataTableChecker::CheckAndCreateDataManager()) return 1;
        return MenuShots::Render(engine, cl->menuShots) ? 0 : 1;
    }

    auto attachWindow = [&] {
        if (!opening) return true;
        bool ok = AttachWindow(engine, opening->Finish(), !windowed);
        opening.reset();
        return ok;
    };
    // The game cannot run without its tables; a first launch also stores car 0 as owned.
    if (!DataTableChecker::CheckAndCreateDataManager()) return 1;
    // Races, the bonus level and the bot start with their window there.
    const bool homeScreen = cl->race < 0 && cl->raceBonus < 0 && !cl->autoplay;
    if (!homeScreen && !attachWindow()) return 1;
    if (cl->raceBonus >= 0) {
        BonusDevEntry::Options bonus;
        bonus.bonus = cl->raceBonus;
        bonus.autoplay = cl->autoplay;
        bonus.seed = cl->seed ? cl->seed : 1;
        if (!windowed) {
            BonusRecorder::Outcome outcome;
            if (!BonusDevEntry::RunHeadless(engine, bonus, outcome)) return 1;
            std::printf("%s\n", outcome.Line().c_str());
            return outcome.decided ? 0 : 3;
        }
        if (!BonusDevEntry::Start(engine, bonus)) return 1;
    }
    // The bot plays the whole game from the stored profile, through every screen, from
    // the home screen on as the game opens.
    if (cl->autoplay && cl->race < 0 && cl->raceBonus < 0) {
        DataManager::Instance().panelState = 0;
        Playthrough::Options run;
        run.skill = static_cast<float>(cl->skill);
        run.seed = cl->seed ? cl->seed : 1;
        if (cl->untilLevel > 0) run.untilLevel = cl->untilLevel;
        run.reportPath = cl->report;
        if (!Playthrough::Start(engine, run)) return 1;
        if (windowed && cl->frames < 0) RunWindowed(engine, cl->seconds);
        else if (cl->frames >= 0) engine.StepFrames(cl->frames);
        else if (cl->seconds >= 0) engine.StepSeconds(cl->seconds);
        else engine.StepFrames(std::numeric_limits<int>::max());
        if (!cl->screenshot.empty() && !engine.renderer().Screenshot(cl->screenshot)) return 1;
        return engine.GetModule<Playthrough>()->Finish(std::cout);
    }
    // The game opens on the home screen; --race opens one race on its matching screen.
    RaceDevEntry::Options race;
    race.race = cl->race;
    race.autoplay = cl->autoplay;
    race.skill = static_cast<float>(cl->skill);
    race.seed = cl->seed ? cl->seed : 1;
    if (!windowed && cl->race >= 0) {
        RaceRecorder::Outcome outcome;
        if (!RaceDevEntry::RunHeadless(engine, race, outcome)) return 1;
        std::printf("%s\n", outcome.Line().c_str());
        return outcome.decided ? 0 : 3;
    }
    if (cl->race >= 0) {
        if (!RaceDevEntry::Start(engine, race)) return 1;
    } else if (cl->raceBonus < 0) {
        DataManager::Instance().panelState = 0;
        if (!engine.LoadSceneNow(0)) return 1;
    }
    if (!attachWindow()) return 1;

    int frames = cl->frames >= 0 ? cl->frames : (cl->seconds >= 0 ? static_cast<int>(cl->seconds * 60 + 0.5) : -1);
    auto start = Clock::now();
    // A window with --frames keeps the headless clock (fixed 1/60 s steps), so the same seed
    // and frame count draw the same pictures; --seconds runs on the wall clock. A headless
    // bot plays on through the panels: ten minutes of game time unless told otherwise.
    const int headlessFrames = cl->autoplay ? 60 * 600 : 600;
    if (windowed && cl->frames > 0 && !cl->screenshot.empty()) {
        // The screenshot is the last frame as drawn, not a second drawing of it.
        engine.StepFrames(cl->frames - 1);
        engine.renderer().KeepNextFrame();
        engine.StepFrames(1);
    } else if (windowed && cl->frames >= 0) engine.StepFrames(cl->frames);
    else if (windowed) RunWindowed(engine, cl->seconds);
    else engine.StepFrames(frames >= 0 ? frames : headlessFrames);
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (!cl->screenshot.empty() && !engine.renderer().Screenshot(cl->screenshot)) return 1;
    if (!windowed) std::printf("frames %d, simulated %.2f s, wall %.3f s\n", engine.clock().frameCount, engine.clock().time, wall);
    return 0;
}
