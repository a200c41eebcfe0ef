#pragma once
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "race/WheelDriveMy.h"

class AwardSceneContor;
class MotorControllerMyAward;

// One of the bonus level's three car bodies ("PlayerCar", "PlayerCar1", "PlayerCar2"):
// it follows its line, picks up gold, and ends once, at the finish or against an
// obstacle; a crashed copy is not put back. Each end is announced with ShowPanelAwardEnd.
class WheelDriveMyAward : public WheelDriveMy {
public:
    Ref<AwardSceneContor> awardSceneContor;
    std::vector<Ref<WheelCollider>> m_WheelsAw;
    Vector3 initPosAw;
    Vector3 initRotAw;  // Euler degrees
    std::shared_ptr<PlayerMessage> playerMessageAw;

    // A copy that stands still for this long while driven, or drops this far below its
    // line, is taken as crashed: the level must not wait for it for ever.
    static constexpr float kStuckSeconds = 3;
    static constexpr float kFallenDepth = 6;

    bool ended = false;     // this copy has announced its end (there is only one)
    bool crashed = false;   // it ended against an obstacle, or stuck
    int goldPickups = 0;    // gold this copy picked up

    // Hands the speed values to this copy's follower; nothing while the line is unknown.
    void UpdateSpeed();
    // Ends this copy as crashed (obstacle, stuck or fallen); false when it had ended.
    bool Crash();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    void OnCollisionEnter(Collision* collision) override;

private:
    void Finish();
    void FollowLine();
    void CheckStuck();
    Coroutine HideWreck();
    MotorControllerMyAward* MotorAw() const;
    Rigidbody* RigidbodyAw() const;

    Vector3 lastMovedAt_;
    float stillSeconds_ = 0;
};
