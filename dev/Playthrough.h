#pragma once
#include <cstdint>
#include <string>

#include "core/EventHandler.h"
#include "dev/PlaythroughReport.h"
#include "dev/StuckWatch.h"
#include "platform/core/Debug.h"
#include "platform/core/EngineModule.h"

// "lineracer --autoplay": the screen bots play the whole game from the stored profile, as a
// player would, through every screen the game opens, until big level `untilLevel` is won
// (the success panel left) or the run is stuck or broken (StuckWatch). It reads the game's
// state to follow the run and never writes it.
class Playthrough final : public EngineModule {
public:
    struct Options {
        float skill = 1;
        uint64_t seed = 1;
        int untilLevel = 120;    // big level (1-based) after which the run ends
        std::string reportPath;  // empty: no report file
        StuckWatch::Limits limits;
    };

    // Installs the screen bots, the watch and the report, then opens scene 0 the way the
    // game opens (the home screen on a stored profile). False when scene 0 cannot load.
    static bool Start(Engine& engine, const Options& options);
    // The same without loading a scene (tests open their own).
    static Playthrough& Install(Engine& engine, const Options& options);

    ~Playthrough() override;

    void OnFrameEnd(Engine& engine) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

    bool done() const { return done_; }
    bool failed() const { return watch_.failed(); }
    const std::string& failure() const { return watch_.reason(); }
    // Ends the report, writes its file (when asked) and its summary to `summaryOut`, and
    // gives the exit code: 1 stuck or broken (or the report not written), else 0 (also when
    // a frame limit or a closed window ended the run early).
    int Finish(std::ostream& summaryOut);
    PlaythroughReport& report() { return report_; }

    void ShowPanelSucceed(EventPayload);

private:
    explicit Playthrough(const Options& options);

    Options options_;
    StuckWatch watch_;
    PlaythroughReport report_;
    Debug::Sink previousSink_;
    bool targetWon_ = false;  // the final of untilLevel was won; done at the next scene change
    bool done_ = false;
    bool finished_ = false;
};
