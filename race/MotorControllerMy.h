#pragma once
#include <vector>

#include "core/StaticConfig.h"
#include "platform/core/Ref.h"
#include "platform/spline/SplineFollower.h"

class GameControl;
class GameObject;
class ParticleSystem;

// Moves the player's car along its line ("curvayTarget" below "CurvayPlayerCar"): the
// drive button becomes a speed, the charge and the retreat after a shield hit are runs
// of their own, and the passed checkpoints give the respawn point. The car body copies
// this object's position, so this is where the car really is in the race.
class MotorControllerMy : public SplineFollower {
public:
    float MaxSpeed = StaticConfig::defaultMaxSpeed;  // line units per second
    float accelerated = 0.5f; // gain per second while the button is held
    float deceleration = 0.8f;// loss per second while it is released
    int aiProbability = 90;
    int aiProbabilityBuTing = 90;
    std::vector<float> points;        // respawn checkpoints, ascending distances
    std::vector<float> pointsY;       // respawn height per checkpoint
    std::vector<int> pointsCameraID;  // camera per checkpoint
    Ref<GameControl> gameControl;
    float nowPoints = 0;
    float nowPointsY = 0.5f;
    int nowpointsCameraID = 0;
    Ref<ParticleSystem> weiQi;  // exhaust trail; its emission shows the speed state
    Ref<GameObject> suduxian;   // speed lines, handed over by the car body
    Ref<GameObject> car;        // the car body, handed over by the car body
    float mySpeed = 0;
    bool isSpeedMax = false;
    bool isSpeedMin = true;
    float nowAbsolutePosition = -1;  // where the running charge or retreat began; -1 none

    // Movement step, then the checkpoint scan.
    void SplineControllerUpdate();
    void UpdateResurgencePoints();
    void UpadteNowAbsolutePosition();

    void OnEnable() override;
    void Update() override;

protected:
    // Emission rate of the trail, when there is one.
    void SetWeiQiRate(int particlesPerSecond);
    void FindGameControl();

    // The opponents' speed model, shared by both opponent controllers: their own fields
    // and their flags in DataManager and GameControl.
    struct OpponentFields {
        float& speed;
        int& stopNum;
        int& random;
        int& randomBuTing;
        bool& isGo;
        bool& isSpeedMax;
        bool& isSpeedMin;
        float& nowAbsolutePosition;
        bool& kaiQiChongFeng;
        const bool& isDangerous;
        Ref<GameObject> GameControl::*chongCiTeXiao;
        Ref<GameObject> GameControl::*carHolder;
    };
    void OpponentUpdate(const OpponentFields& f);
    // One frame of speed for any racer: up by `accelerated` to MaxSpeed while `go`, else
    // down by `deceleration` to a stop; the trail and the speed lines follow. True when
    // standing after braking.
    bool SpeedStep(bool go, float& speed, bool& speedMax, bool& speedMin, float dt);
    // One frame of a running charge for any racer: MaxSpeed plus the charge speed until
    // the charge distance is behind it (and it is out of any obstacle zone); then the
    // effect goes off and the body under `holder` is physics-driven again.
    void ChargeStep(float& startedAt, bool& charging, bool dangerous, const Ref<GameObject>& effect,
                    const Ref<GameObject>& holder);

private:
    void NormalDrive();
    void Charge();
    void Retreat();
    // The player's car model (GameControl::PlayerModel).
    GameObject* PlayerModel() const;
};
