#pragma once
#include <array>
#include <chrono>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class AwardSceneContor;
class WheelDriveMyAward;

// Watches a bonus level started by the developer entry and keeps the figures of its
// outcome line: the gold of each copy, how and when each ended. It touches nothing.
class BonusRecorder : public Behaviour {
public:
    struct Copy {
        std::string name;
        bool present = false;
        bool ended = false;
        bool crashed = false;
        int gold = 0;           // pickups, 5 gold each
        float endTime = -1;     // seconds after the start
    };
    struct Outcome {
        int bonus = 0;
        bool decided = false;   // all three copies have ended
        std::array<Copy, 3> copies;
        int awardGold = 0;      // the controller's count of pickups
        double simulatedSeconds = 0;
        double wallSeconds = 0;
        // One line: the gold of each copy, how and when each ended, simulated and wall seconds.
        std::string Line() const;
    };

    const Outcome& outcome() const { return outcome_; }

    void Start() override;
    void Update() override;

private:
    Outcome outcome_;
    Ref<AwardSceneContor> control_;
    std::array<Ref<WheelDriveMyAward>, 3> bodies_;
    float startTime_ = 0;
    bool started_ = false;
    std::chrono::steady_clock::time_point wallStart_;
};
