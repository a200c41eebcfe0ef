#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Animator;
class AwardSceneContor;
class MotorControllerMyAward;
class WheelDriveMyAward;
struct PassHintEntry;

// Plays the bonus level: holds the screen while all three running copies can meet their
// next hammer while it is up, and lets go when one of them would arrive as it comes down.
// It presses a touch on the screen like a finger (the bonus cars read the pointer), so the
// user interface sees what a player does. Reads the lane hints on the bonus lines.
class BonusBot : public Behaviour {
public:
    float safetyMargin = 0.05f;  // seconds kept clear before and after each crossing

    // The finger the bot uses; far from the ids real touch screens give.
    static constexpr long kFingerId = 0x2B0B;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Lane {
        Ref<WheelDriveMyAward> body;
        Ref<MotorControllerMyAward> motor;
        std::vector<const PassHintEntry*> passes;
        std::vector<Ref<Animator>> animators;  // per pass: the hammer's cycle
    };
    // -1 release, 0 no opinion (ended, nothing ahead), 1 hold.
    int Wish(const Lane& lane) const;
    void Press(bool hold);

    Ref<AwardSceneContor> control_;
    std::array<Lane, 3> lanes_;
};
