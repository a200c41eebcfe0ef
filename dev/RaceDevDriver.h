#pragma once
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "core/EventHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class BarrierCycle;
class GameControl;
class WheelDriveMy;

// Stands in for the race panels when a race is started directly (the developer entry):
// loads the opponents' cars, counts down and starts the race, turns Space, the left
// mouse button or a touch into the drive button and Q / E into the charge and the
// shield, and keeps the figures of the outcome line. When the scene has its own panels
// ("Canvas"), it leaves the race start to them.
class RaceDevDriver : public Behaviour {
public:
    struct Racer {
        std::string role;        // "player", "ai1", "ai2"
        bool present = false;
        int place = 0;           // from the ranking; 0 unplaced
        float finishTime = -1;   // seconds after the start; -1 not finished
        int wrecks = 0;
        int wrecksMisled = 0;    // opponents: wrecked after misleading advice
        int wrecksFair = 0;      // opponents: wrecked after fair advice
    };
    struct Outcome {
        int race = 0;
        bool decided = false;
        bool won = false;
        std::array<Racer, 3> racers;
        double simulatedSeconds = 0;  // from the start signal
        double wallSeconds = 0;
        // One line: outcome, places, finishing times, wrecks, simulated and wall seconds.
        std::string Line() const;
    };

    bool useInput = true;  // read the keyboard, mouse and touches (off while a bot drives)
    float countdown = 3;   // seconds from the scene start to the start signal

    const Outcome& outcome() const { return outcome_; }
    bool started() const { return started_; }

    // The in-race power-up buttons: an owned piece first, else its price in gold.
    // False when refused (already on, pushed back, not enough gold).
    static bool UseChongFeng();
    static bool UseHuDun();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ShowPanelSucceed(EventPayload data);
    void ShowPanelFailed(EventPayload data);

private:
    void Go();
    void Decide(bool won);
    struct Advice {
        float time = -100;  // when the opponent was last inside a pass zone
        bool fair = true;
    };
    Outcome outcome_;
    Ref<GameControl> gameControl_;
    std::array<Ref<WheelDriveMy>, 3> bodies_;
    std::array<bool, 3> wasWrecked_{};
    std::array<Advice, 3> advice_;
    std::vector<Ref<BarrierCycle>> barriers_;
    float startTime_ = 0;
    bool started_ = false;
    bool subscribed_ = false;
    std::chrono::steady_clock::time_point wallStart_;
};
