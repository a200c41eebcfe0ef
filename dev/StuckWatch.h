#pragma once
#include <string>
#include <vector>

#include "platform/core/Vector3.h"

class Engine;

// Watches a bot run for the three signs that the game is stuck or broken: an error line in
// the log, a screen on which nothing can be tapped, and a screen (or race) on which
// nothing has changed for a long time. The first sign ends the watch with a reason that
// names the screen.
class StuckWatch {
public:
    struct Limits {
        float unchangedSeconds = 120;  // game time without a new screen or moving car
        float noTapSeconds = 10;       // game time on a screen without a control to tap
    };

    explicit StuckWatch(Limits limits);
    StuckWatch() : StuckWatch(Limits{}) {}

    // Once per frame, after the bots had their turn.
    void Update(Engine& engine);
    // An error-level log line (the run forwards its log here).
    void OnErrorLine(const std::string& line);

    bool failed() const { return !reason_.empty(); }
    const std::string& reason() const { return reason_; }
    // "scene Game: PanelSucceed > PanelTiShi" (topmost open panel first).
    const std::string& screen() const { return screen_; }

    // The scene name and the open panels of "Canvas", topmost first.
    static std::string DescribeScreen(Engine& engine);
    // Whether some open panel has a control a finger could tap now.
    static bool AnyTappableControl();

private:
    void Fail(const std::string& reason);
    // Whether a car (race or bonus) moved since the last call.
    bool CarsMoved();

    Limits limits_;
    std::string screen_, reason_;
    float changedAt_ = 0;
    bool started_ = false;
    std::vector<Vector3> carPositions_;
};
