#pragma once
#include <memory>
#include <vector>

#include "core/StaticConfig.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "race/RacerSlot.h"

class Collider;
class GameControl;
class GameObject;
class MotorControllerMy;
class ParticleSystem;
class PlayerMessage;
class Prefab;
class Rigidbody;
class WheelCollider;

// The physical car of a racer, on "PlayerCar", "Ai1" or "Ai2" (the name is the role).
// It takes its horizontal position and heading from its follower on the racing line and
// only its height and pitch from physics; it handles the track's triggers and the hits
// of obstacle parts: wrecks, respawns, power-ups, the obstacles' counters and the finish.
class WheelDriveMy : public Behaviour {
public:
    Prefab* wheelShape = nullptr;  // visual wheel, one copy under each wheel collider
    float MaxSpeed = StaticConfig::defaultMaxSpeed;  // handed to the follower by UpdateSpeed
    float accelerated = 2;
    float deceleration = 3;
    int aiProbability = 100;
    Ref<GameObject> Sphere;        // shown while wrecked
    Ref<GameObject> teXiao;        // wreck effect
    Ref<GameObject> suduxian;      // speed lines, driven by the motion controller
    Ref<GameObject> curvayTarget;  // this car's follower
    Ref<ParticleSystem> weiQi;     // the car model's exhaust trail (set when the model loads)
    Ref<GameControl> gameControl;
    std::vector<Ref<WheelCollider>> m_Wheels;
    Vector3 initPos;
    Vector3 initRot;  // Euler degrees, restored on respawn
    std::shared_ptr<PlayerMessage> playerMessage;
    Ref<ParticleSystem> motoWeiQi; // the trail the follower had of its own
    Ref<Collider> tuiHuiCollider;  // obstacle collider switched off by the shield
    float time = 0;       // seconds kinematic after a charge contact
    float timehuDun = 0;  // seconds kinematic after a shield hit
    float timetuiHUi = 0; // seconds the shielded-off collider has been off

    // Hands the speed values to the follower's controller (the player's body only).
    void UpdateSpeed();
    void ResetPos();
    void Show();
    Coroutine ResetCountDown();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    void OnCollisionEnter(Collision* collision) override;

private:
    void Finish();
    void Wreck();
    void FindCurvayTarget();
    MotorControllerMy* Motor() const;
    float PlayerDistance();
    Rigidbody* body() const;
    bool IsPlayer() const { return slot_.isPlayer(); }

    RacerSlot slot_;  // which racer this body is: its own fields
    bool bound_ = false;  // a racer record was found at start
    Ref<MotorControllerMy> playerMotor_;  // the player's follower, for "behind" checks
};
