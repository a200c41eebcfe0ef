/*
 * Chooses a racer's speed and direction each frame, then moves it along its line and records the
 * checkpoints it passes. For the player, Update runs exactly one of retreat, charge or normal
 * driving; these only set speed and direction, and SplineControllerUpdate does the moving
 * afterwards. Opponents come in through OpponentUpdate and share the speed, charge and movement
 * steps. Charge and retreat also share one start marker, which is -1 between runs.
 */
#include "race/MotorControllerMy.h"

#include <algorithm>

#include "audio/MusicControl.h"
#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "race/GameControl.h"

REGISTER_COMPONENT(MotorControllerMy, "MotorControllerMy") {
    r.Inherit<SplineFollower>()
        .Field("MaxSpeed", &MotorControllerMy::MaxSpeed)
        .Field("accelerated", &MotorControllerMy::accelerated)
        .Field("deceleration", &MotorControllerMy::deceleration)
        .Field("aiProbability", &MotorControllerMy::aiProbability)
        .Field("aiProbabilityBuTing", &MotorControllerMy::aiProbabilityBuTing)
        .Field("points", &MotorControllerMy::points)
        .Field("pointsY", &MotorControllerMy::pointsY)
        .Field("pointsCameraID", &MotorControllerMy::pointsCameraID)
        .Field("gameControl", &MotorControllerMy::gameControl)
        .Field("nowPoints", &MotorControllerMy::nowPoints)
        .Field("nowPointsY", &MotorControllerMy::nowPointsY)
        .Field("nowpointsCameraID", &MotorControllerMy::nowpointsCameraID)
        .Field("weiQi", &MotorControllerMy::weiQi)
        .Field("suduxian", &MotorControllerMy::suduxian)
        .Field("car", &MotorControllerMy::car)
        .Field("mySpeed", &MotorControllerMy::mySpeed)
        .Field("isSpeedMax", &MotorControllerMy::isSpeedMax)
        .Field("isSpeedMin", &MotorControllerMy::isSpeedMin)
        .Field("nowAbsolutePosition", &MotorControllerMy::nowAbsolutePosition);
}

// Looked up again on each enable. When nothing is found gameControl is null and both update paths
// return at once, so the racer stands still.
void MotorControllerMy::FindGameControl() {
    GameObject* control = GameObject::Find("Control");
    gameControl = control ? control->GetComponent<GameControl>() : nullptr;
}

void MotorControllerMy::OnEnable() {
    SplineFollower::OnEnable();
    FindGameControl();
    mySpeed = 0;
}

void MotorControllerMy::SetWeiQiRate(int particlesPerSecond) {
    if (weiQi) weiQi->emission.rateOverTime = static_cast<float>(particlesPerSecond);
}

GameObject* MotorControllerMy::PlayerModel() const {
    return gameControl ? gameControl->PlayerModel() : nullptr;
}

void MotorControllerMy::Update() {
    if (!gameControl || !gameControl->gameGo) return;
    DataManager& dm = DataManager::Instance();

    // Sampled before Retreat, which may clear tuiHui in this same frame. The old value keeps the
    // car facing backward for that last movement step.
    const bool retreating = dm.tuiHui;
    if (retreating) Retreat();
    else if (dm.kaiQiChongFeng) Charge();
    else NormalDrive();

    // The first frame after a retreat turns the car round again.
    if (!retreating && Direction() == SplineDirection::Backward) {
        // Retreat sets only the follower's speed, so mySpeed still holds the value from before it.
        // Clearing it makes the next normal step count from 0.
        mySpeed = 0;
        SetDirection(SplineDirection::Forward);
        if (GameObject* model = PlayerModel()) model->transform()->SetLocalEulerAngles({0, 0, 0});
    }

    MusicControl* music = MusicControl::Instance();
    // The volume doubles as the on/off state, so the engine sound is started or stopped only when
    // it disagrees with the speed, not every frame.
    if (AudioSource* engine = music ? music->car_drive() : nullptr) {
        if (Speed() > 0 && engine->volume() == 0) music->PlaySound(engine);
        else if (Speed() == 0 && engine->volume() != 0) music->StopSound(engine);
    }

    SplineControllerUpdate();
}

void MotorControllerMy::NormalDrive() {
    DataManager& dm = DataManager::Instance();
    MusicControl* music = MusicControl::Instance();
    const float dt = Time::deltaTime();
    // Read once: the start and brake notices below may change the button's state.
    const bool go = dm.btnMouseDown;
    if (go) {
        // stopMusic remembers the previous button state, so the start and brake notices go out
        // once per change.
        if (gameControl->stopMusic) {
            if (music) music->StopSound(music->brake());
            gameControl->stopMusic = false;
            EventCenter::Broadcast(EventTypeGame::QiDong);
        }
    } else {
        if (!gameControl->stopMusic) {
            if (enabled()) {
                if (music) music->PlaySound(music->brake());
                EventCenter::Broadcast(EventTypeGame::ShaChe);
            }
            gameControl->stopMusic = true;
        }
    }
    const bool standing = SpeedStep(go, mySpeed, isSpeedMax, isSpeedMin, dt);
    if (standing && music) music->StopSound(music->brake());
    // A step can overshoot: with MaxSpeed 3, 2.995 plus 0.01 gives 3.005. The follower still gets
    // 3, and the next step sets mySpeed itself to 3.
    SetSpeed(std::min(mySpeed, MaxSpeed));
}

// The two flags mark full speed and standstill, so the trail's rate is switched on entering these
// states. speedMin stays true while pulling away from a stand and falls on the first braking
// frame.
bool MotorControllerMy::SpeedStep(bool go, float& speed, bool& speedMax, bool& speedMin, float dt) {
    if (go) {
        if (speed < MaxSpeed) {
            speed += accelerated * dt;
            if (speedMin) SetWeiQiRate(StaticConfig::weiQiXiao);
            if (suduxian && !suduxian->activeSelf()) suduxian->SetActive(true);
            speedMax = false;
        } else {
            speed = MaxSpeed;
            if (!speedMax) SetWeiQiRate(StaticConfig::weiQiDa);
            speedMax = true;
        }
        return false;
    }
    // Standing is reported one call after the speed runs out, and then on each call until `go`
    // returns.
    if (speed > 0) {
        speed -= deceleration * dt;
        if (speedMin) SetWeiQiRate(StaticConfig::weiQiXiao);
        if (suduxian && suduxian->activeSelf()) suduxian->SetActive(false);
        speedMin = false;
        return false;
    }
    speed = 0;
    if (!speedMin && weiQi) {
        SetWeiQiRate(StaticConfig::weiQiGuan);
        if (suduxian) suduxian->SetActive(false);
    }
    speedMin = true;
    return true;
}

// The racer's stored speed is left alone, so normal driving resumes from the value it had before
// the charge. A charge begun at 40 with a distance of 15 ends once the position is past 55.
void MotorControllerMy::ChargeStep(float& startedAt, bool& charging, bool dangerous, const Ref<GameObject>& effect,
                                   const Ref<GameObject>& holder) {
    DataManager& dm = DataManager::Instance();
    SetSpeed(MaxSpeed + static_cast<float>(dm.chongFengSpeed));
    if (startedAt == -1) startedAt = AbsolutePosition();
    // Inside an obstacle zone the charge runs on until the car is out of it.
    if (AbsolutePosition() > startedAt + static_cast<float>(dm.chongFengJuLi) && !dangerous) {
        if (MusicControl* music = MusicControl::Instance()) music->StopSound(music->charge_use());
        // This is a reference to the racer's flag in DataManager; clearing it sends the next frame
        // back to normal driving.
        charging = false;
        if (effect) effect->SetActive(false);
        if (holder) {
            if (Transform* body = holder->transform()->parent())
                if (auto* rb = body->gameObject()->GetComponent<Rigidbody>()) rb->isKinematic = false;
        }
        startedAt = -1;
    }
}

void MotorControllerMy::Charge() {
    DataManager& dm = DataManager::Instance();
    ChargeStep(nowAbsolutePosition, dm.kaiQiChongFeng, dm.isDangerous, gameControl->chongCiTeXiao, gameControl->playerCar);
}

void MotorControllerMy::Retreat() {
    DataManager& dm = DataManager::Instance();
    if (nowAbsolutePosition == -1) nowAbsolutePosition = AbsolutePosition();
    SetSpeed(5);
    SetDirection(SplineDirection::Backward);
    if (GameObject* model = PlayerModel()) model->transform()->SetLocalEulerAngles({0, 180, 0});
    const float juLi = static_cast<float>(dm.huDunJuLi);
    // A retreat of 5 from 12 ends below 7. From 3 the target would be -2, before the line begins,
    // so there passing below 1 ends it too.
    const bool nearStart = nowAbsolutePosition <= juLi;
    if (AbsolutePosition() < nowAbsolutePosition - juLi || (nearStart && AbsolutePosition() < 1)) {
        dm.tuiHui = false;
        nowAbsolutePosition = -1;
    }
}

// Relies on ascending points: the scan stops at the first one not yet passed. At distance 25 with
// points 10, 20 and 30 it takes 10, then 20. The respawn point only moves forward here, so backing
// up to 15 keeps 20.
void MotorControllerMy::SplineControllerUpdate() {
    MovementStep();
    const float distance = AbsolutePosition();
    for (size_t i = 0; i < points.size(); ++i) {
        const float p = points[i];
        if (!(distance > p)) break;
        if (nowPoints < p) {
            nowPoints = p;
            // A shorter height or camera list leaves the earlier value in place.
            if (i < pointsY.size()) nowPointsY = pointsY[i];
            if (i < pointsCameraID.size()) nowpointsCameraID = pointsCameraID[i];
        }
    }
}

// Makes the present spot the respawn point. The camera is kept, and a checkpoint replaces this
// spot only if it lies further on.
void MotorControllerMy::UpdateResurgencePoints() {
    nowPoints = AbsolutePosition();
    if (car) nowPointsY = car->transform()->position().y;
}

// Lets the next charge or retreat measure from where it begins, not from an interrupted run.
void MotorControllerMy::UpadteNowAbsolutePosition() { nowAbsolutePosition = -1; }

void MotorControllerMy::OpponentUpdate(const OpponentFields& f) {
    if (!gameControl || !gameControl->gameGo) return;
    if (f.kaiQiChongFeng) {
        // Holds are still counted but do not slow a charging opponent.
        ChargeStep(f.nowAbsolutePosition, f.kaiQiChongFeng, f.isDangerous, gameControl.get()->*f.chongCiTeXiao,
                   gameControl.get()->*f.carHolder);
    } else {
        // Draws are made only when the phase changes, and the other phase's draw goes back to -1.
        // Going from 2 holds to 1 changes nothing; reaching 0 starts a go phase. The speed step
        // itself uses only isGo.
        if (f.stopNum == 0) {
            if (!f.isGo) {
                f.isGo = true;
                f.random = Random::Range(0, 100);
                f.randomBuTing = -1;
            }
        } else if (f.isGo) {
            f.isGo = false;
            f.random = -1;
            f.randomBuTing = Random::Range(0, 100);
        }
        SpeedStep(f.isGo, f.speed, f.isSpeedMax, f.isSpeedMin, Time::deltaTime());
        SetSpeed(std::min(f.speed, MaxSpeed));
    }
    SplineControllerUpdate();
}
