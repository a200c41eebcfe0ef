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

// Watches a race started by the developer entry and keeps the figures of its outcome
// line: places, finishing times from the start signal, wrecks (for the opponents, after
// fair or misleading advice), simulated and wall seconds. It touches nothing of the race.
class RaceRecorder : public Behaviour {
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

    const Outcome& outcome() const { return outcome_; }
    bool started() const { return started_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ShowPanelSucceed(EventPayload data);
    void ShowPanelFailed(EventPayload data);

private:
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
