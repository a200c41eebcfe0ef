#pragma once
#include <cstdint>
#include <deque>
#include <random>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "race/PassPlanner.h"

class Animator;
class GameControl;
class MotorControllerMy;
class PassHint;
struct PassHintEntry;

// Drives the player's car from the track's lane hints: holds the drive button, and lets
// go early enough to meet each obstacle's strip while it is clear. `skill` 1 is the
// perfect driver; below it the bot reacts late and misjudges the obstacles' timing the
// way a person does. Stuck before an obstacle, it uses a power-up when it owns one.
class RaceBot : public Behaviour {
public:
    float skill = 1;            // 1 perfect; 0.5 an average player; 0 hopeless
    int64_t seed = 1;           // the bot's own draws (the game's random source is left alone)
    float safetyMargin = 0.04f; // seconds kept clear before and after each crossing

    void Start() override;
    void Update() override;

private:
    struct Tracked {
        const PassHintEntry* entry = nullptr;
        Ref<Animator> animator;
    };
    bool Decide(MotorControllerMy& motor);
    bool StripFor(const Tracked& t, PassPlanner::Strip& strip, float lagSeconds) const;
    void UsePowerUpIfStuck(MotorControllerMy& motor, bool waiting, int obstacle);
    void Apply(bool hold);

    Ref<GameControl> gameControl_;
    Ref<MotorControllerMy> motor_;
    Ref<PassHint> hint_;
    std::vector<Tracked> passes_;
    PassPlanner::Strip strips_[2];  // this frame's next two obstacles; kept for their storage
    std::mt19937_64 rng_;
    float reactionDelay_ = 0;  // seconds from decision to button
    float timingNoise_ = 0;    // seconds of misjudged obstacle timing (standard deviation)
    // Per attempt at an obstacle: the bot's misjudgement of its phase, in seconds.
    int attemptObstacle_ = -1;
    int attemptWrecks_ = 0;
    float attemptError_ = 0;
    bool wasDriving_ = true;
    float waitingSince_ = -1;
    struct Pending {
        float at;
        bool hold;
    };
    std::deque<Pending> pending_;
    bool applied_ = false;
};
