#pragma once
#include <cstdint>
#include <deque>
#include <random>

#include "dev/PassPlanner.h"
#include "platform/core/Ref.h"

class Animator;
class GameControl;
class MotorControllerMy;
class PassHint;
struct PassHintEntry;

// Decides, from the track's lane hints, when the player's finger holds the drive button:
// it lets go early enough to meet each obstacle's strip while it is clear. `skill` 1 is
// the perfect driver; below it the bot reacts late and misjudges the obstacles' timing
// the way a person does. Stuck before an obstacle, it asks for a power-up it owns.
class RaceBot {
public:
    float skill = 1;            // 1 perfect; 0.5 an average player; 0 hopeless
    int64_t seed = 1;           // the bot's own draws (the game's random source is left alone)
    float safetyMargin = 0.04f; // seconds kept clear before and after each crossing

    struct Action {
        bool hold = true;   // the drive button held
        int powerUp = -1;   // a power-up button to press: 1 the charge, 0 the shield
    };
    // Finds the race's controller, the player's follower and the pass hints.
    void Start();
    bool started() const { return started_; }
    // This frame's decision.
    Action Update();
    // The power-up asked for was switched on: the bot stops waiting for it.
    void PowerUpUsed();

private:
    struct Tracked {
        const PassHintEntry* entry = nullptr;
        Ref<Animator> animator;
    };
    bool Decide(MotorControllerMy& motor);
    bool StripFor(const Tracked& t, PassPlanner::Strip& strip, float lagSeconds) const;
    int PowerUpIfStuck(MotorControllerMy& motor, bool waiting);
    bool Apply(bool hold);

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
    bool started_ = false;
    int wantPowerUp_ = -1;
};
