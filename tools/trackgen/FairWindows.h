#pragma once
#include <vector>

#include "tools/trackgen/ObstacleKinds.h"

// The car every analysis assumes, with room to spare: the bodies of the race scene
// (1.8 m wide, 1.3 m tall, 4 m long) fit inside it. Contact is tested with these sizes grown by `margin` on
// every side; the pass-zone trigger is tested with the long and with the short body.
struct CarBox {
    float halfWidth = 1.0f;
    float height = 1.7f;
    float halfLength = 2.3f;
    float shortHalfLength = 1.6f;
    float bodyHalfLength = 2.0f;  // the race scene's body itself, between the two
    float margin = 0.3f;
};

// For one lane of one obstacle kind: at each of `samples` cycle fractions, the positions z
// (obstacle space, the car's centre) at which the car would touch a moving part.
class ContactMap {
public:
    // `period` is the cycle in seconds: each sample also holds the contacts of the poses
    // up to one frame before and after it, since the race only looks once a frame.
    ContactMap(const ObstacleKind& kind, float laneX, const CarBox& car, float period, int samples = 1024);

    bool Contact(float fraction, float z) const {
        // Outside the strip no sample touches; most calls come from cars still approaching it.
        if (z < minZ_ || z > maxZ_) return false;
        const int i = Index(fraction);
        return z >= lo_[i] && z <= hi_[i];
    }
    // No position touches at this fraction.
    bool ClearAt(float fraction) const;
    // The strip of car-centre positions that can touch at some fraction.
    float minZ() const { return minZ_; }
    float maxZ() const { return maxZ_; }
    bool empty() const { return minZ_ > maxZ_; }

private:
    int Index(float fraction) const;
    int n_;
    std::vector<float> lo_, hi_;  // per sample, the hull of the touching positions; lo > hi: none
    float minZ_ = 1e9f, maxZ_ = -1e9f;
};

// Fractions of the cycle in which a lane is open: begin[i] < f < end[i].
struct Windows {
    std::vector<float> begin, end;
    bool IsOpen(float f) const {
        for (size_t i = 0; i < begin.size() && i < end.size(); ++i)
            if (begin[i] < f && f < end[i]) return true;
        return false;
    }
    bool empty() const { return begin.empty(); }
    // While closed at `f`: the lane stays closed for every fraction from `f` up to and
    // including the returned one (2 when no window opens before the cycle's end).
    float NextOpening(float f) const;
    float Coverage() const;  // summed width
};

// How a racer drives along its line: the speed model of the motion controllers.
struct SpeedModel {
    float maxSpeed = 15;
    float accel = 20;     // speed gained per second while driving
    float decel = 40;     // speed lost per second while braking
};

// The pass zone ("Barrier" trigger) along z, obstacle space.
struct PassZone {
    float start = -12, end = -6;
};

// Result of the analysis of one lane.
struct LaneAnalysis {
    bool ok = false;
    Windows windows;
    float waitZ = 0;       // where a car arriving at full speed stops (long body)
    int erosionSteps = 0;  // extra margins needed before every simulated entry passed
};

// Timing of the race loop the analysis reproduces: 1/60 s frames, 0.02 s physics steps.
struct LoopTiming {
    float frame = 1.0f / 60.0f;
    float fixedStep = 0.02f;
};

// Simulates a racer obeying an obstacle's advice, frame by frame in the order of the race
// loop: physics step (pass-zone enter/exit, contact), the car body copying its follower,
// the follower's speed model and movement, the obstacle's advice, then the animator.
class FairWindowSolver {
public:
    FairWindowSolver(const ContactMap& contact, const PassZone& zone, float period, const CarBox& car);

    // Opponent windows: phases from which a car waiting in the pass zone (long or short
    // body) drives off and passes the moving parts without contact, also when it arrives
    // at full speed at that phase, eroded by a time margin; then checked closed-loop for
    // arrivals at every phase, the margin grown until every arrival passes.
    LaneAnalysis Solve(const SpeedModel& model, float marginSeconds = 0.06f) const;

    enum class Outcome { Passed, Hit, Stuck };
    // One arrival under the obstacle's advice with `windows` (empty: always "stop").
    Outcome ClosedLoop(const SpeedModel& model, const Windows& windows, float triggerHalfLength, float entryFraction,
                       float entrySpeed, float* finalZ = nullptr, int timingSeed = 0) const;
    // A car setting off from `z` at `speed` and driving on without stopping.
    struct Departure {
        float z, speed;
    };
    // For `phases` cycle fractions k / phases: whether a car leaving at that fraction passes
    // the moving parts without contact from every one of `departures`.
    std::vector<char> ClearDepartures(const SpeedModel& model, const std::vector<Departure>& departures,
                                      int phases) const;

private:
    // Runs the frames of a held car standing still until the advice may change; returns
    // the last frame run.
    int HoldUntilOpen(const Windows& windows, int frame, int maxFrames, float& phase, float& cycle) const;
    // The frames from `frame` on of a car that no advice reaches any more (past the zone,
    // no hold outstanding): it speeds up until it is past the parts or touches them.
    Outcome DriveOn(const SpeedModel& model, int frame, int maxFrames, float fol, float body, float v, float phase,
                    float cycle, float* finalZ) const;

    const ContactMap& contact_;
    PassZone zone_;
    float period_;
    CarBox car_;
    LoopTiming timing_;
};

// Clear windows of a strip (PassHint): fractions at which no position of the strip
// touches, each window shrunk by `marginSeconds` at both ends.
Windows ClearWindows(const ContactMap& contact, float period, float marginSeconds);
// Longest open stretch in seconds (a window over the cycle's end counts as one).
float LongestWindowSeconds(const Windows& w, float period);
