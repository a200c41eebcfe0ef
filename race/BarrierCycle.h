#pragma once
#include <vector>

#include "core/EventHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Animator;
class WheelDriveMy;

// On an obstacle's pass zone (the trigger "Barrier"): knows, as fractions of the
// obstacle's cycle, when each opponent's lane is passable, and tells an opponent inside
// the zone when to wait and when to drive. An opponent ahead of the player is misled on
// its first drawn number of entries.
class BarrierCycle : public Behaviour {
public:
    Ref<Animator> animator;
    float sta = 0;    // normalised time the cycle starts at
    float speed = 1;  // playback speed of the cycle
    std::vector<float> begin1, end1;  // pass windows of the first opponent's lane
    std::vector<float> begin2, end2;  // and of the second's
    bool withinTheScopeOfAI1 = false;
    bool withinTheScopeOfAI2 = false;
    int enterNumberAI1 = 0;   // entries while physics-driven
    int enterNumberAI2 = 0;
    int enterNumberplayer = 0;  // counted up to 3
    int randomAI1 = -1;       // misjudged attempts allowed; -1 until drawn
    int randomAI2 = -1;
    bool behindAi1 = true;    // behind the player at the last entry
    bool behindAi2 = true;
    bool isMove1 = true;      // last advice was "go"
    bool isMove2 = true;
    Ref<WheelDriveMy> ai1;
    Ref<WheelDriveMy> ai2;

    // One opponent's counters on this obstacle (1 or 2).
    struct OpponentCounters {
        bool& withinTheScope;
        int& enterNumber;
        int& random;
        bool& behind;
    };
    OpponentCounters Opponent(int index);

    void Ai1Die(EventPayload data);
    void Ai2Die(EventPayload data);
    void ZhuangFei();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // True when some window begin[i] < f < end[i] holds.
    static bool IsOpen(const std::vector<float>& begin, const std::vector<float>& end, float f);

private:
    // Advises one opponent; false when its windows are malformed (the update ends).
    bool Advise(const std::vector<float>& begin, const std::vector<float>& end, bool behind, int enterNumber,
                int allowance, bool& isMove, float fraction, int opponent);
    bool subscribed_ = false;
    bool reportedMismatch_ = false;
};
