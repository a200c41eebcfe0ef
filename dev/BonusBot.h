#pragma once
#include <array>
#include <vector>

#include "platform/core/Ref.h"

class Animator;
class AwardSceneContor;
class MotorControllerMyAward;
class WheelDriveMyAward;
struct PassHintEntry;

// Decides when the one finger of the bonus level holds the screen: while every running
// copy can meet its next hammer while it is up, and never while a copy is under one. It
// reads the lane hints on the three bonus lines.
class BonusBot {
public:
    float safetyMargin = 0.05f;  // seconds kept clear before and after each crossing

    // Finds the scene's controller, the three copies and their hints.
    void Start();
    bool started() const { return started_; }
    // This frame's decision: true holds.
    bool Update();
    // True when the current scene is the bonus level.
    static bool InBonusLevel();

private:
    struct Lane {
        Ref<WheelDriveMyAward> body;
        Ref<MotorControllerMyAward> motor;
        std::vector<const PassHintEntry*> passes;
        std::vector<Ref<Animator>> animators;  // per pass: the hammer's cycle
    };
    // -1 wait, 0 no say (ended, no line), 1 go.
    int Wish(const Lane& lane) const;
    static bool UnderAHammer(const Lane& lane);

    Ref<AwardSceneContor> control_;
    std::array<Lane, 3> lanes_;
    bool started_ = false;
};
