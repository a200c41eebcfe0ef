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

    const bool retreating = dm.tuiHui;
    if (retreating) Retreat();
    else if (dm.kaiQiChongFeng) Charge();
    else NormalDrive();

    // The first frame after a retreat turns the car round again.
    if (!retreating && Direction() == SplineDirection::Backward) {
        mySpeed = 0;
        SetDirection(SplineDirection::Forward);
        if (GameObject* model = PlayerModel()) model->transform()->SetLocalEulerAngles({0, 0, 0});
    }

    MusicControl* music = MusicControl::Instance();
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
    if (dm.btnMouseDown) {
        if (gameControl->stopMusic) {
            if (music) music->StopSound(music->brake());
            gameControl->stopMusic = false;
            EventCenter::Broadcast(EventTypeGame::QiDong);
        }
        if (mySpeed >= MaxSpeed) {
            mySpeed = MaxSpeed;
            if (!isSpeedMax) SetWeiQiRate(StaticConfig::weiQiDa);
            isSpeedMax = true;
        } else {
            mySpeed += accelerated * dt;
            if (isSpeedMin) SetWeiQiRate(StaticConfig::weiQiXiao);
            if (suduxian && !suduxian->activeSelf()) suduxian->SetActive(true);
            isSpeedMax = false;
        }
    } else {
        if (!gameControl->stopMusic) {
            if (enabled()) {
                if (music) music->PlaySound(music->brake());
                EventCenter::Broadcast(EventTypeGame::ShaChe);
            }
            gameControl->stopMusic = true;
        }
        if (mySpeed > 0) {
            mySpeed -= deceleration * dt;
            if (isSpeedMin) SetWeiQiRate(StaticConfig::weiQiXiao);
            if (suduxian && suduxian->activeSelf()) suduxian->SetActive(false);
            isSpeedMin = false;
        } else {
            if (music) music->StopSound(music->brake());
            if (!isSpeedMin && weiQi) {
                SetWeiQiRate(StaticConfig::weiQiGuan);
                if (suduxian) suduxian->SetActive(false);
            }
            mySpeed = 0;
            isSpeedMin = true;
        }
    }
    SetSpeed(std::min(mySpeed, MaxSpeed));
}

void MotorControllerMy::Charge() {
    DataManager& dm = DataManager::Instance();
    SetSpeed(MaxSpeed + static_cast<float>(dm.chongFengSpeed));
    if (nowAbsolutePosition == -1) nowAbsolutePosition = AbsolutePosition();
    // Inside an obstacle zone the charge runs on until the car is out of it.
    if (AbsolutePosition() > nowAbsolutePosition + static_cast<float>(dm.chongFengJuLi) && !dm.isDangerous) {
        if (MusicControl* music = MusicControl::Instance()) music->StopSound(music->charge_use());
        dm.kaiQiChongFeng = false;
        if (gameControl->chongCiTeXiao) gameControl->chongCiTeXiao->SetActive(false);
        if (gameControl->playerCar) {
            if (Transform* body = gameControl->playerCar->transform()->parent())
                if (auto* rb = body->gameObject()->GetComponent<Rigidbody>()) rb->isKinematic = false;
        }
        nowAbsolutePosition = -1;
    }
}

void MotorControllerMy::Retreat() {
    DataManager& dm = DataManager::Instance();
    if (nowAbsolutePosition == -1) nowAbsolutePosition = AbsolutePosition();
    SetSpeed(5);
    SetDirection(SplineDirection::Backward);
    if (GameObject* model = PlayerModel()) model->transform()->SetLocalEulerAngles({0, 180, 0});
    const float juLi = static_cast<float>(dm.huDunJuLi);
    const bool nearStart = nowAbsolutePosition <= juLi;
    if (AbsolutePosition() < nowAbsolutePosition - juLi || (nearStart && AbsolutePosition() < 1)) {
        dm.tuiHui = false;
        nowAbsolutePosition = -1;
    }
}

void MotorControllerMy::SplineControllerUpdate() {
    MovementStep();
    const float distance = AbsolutePosition();
    for (size_t i = 0; i < points.size(); ++i) {
        const float p = points[i];
        if (!(distance > p)) break;
        if (nowPoints < p) {
            nowPoints = p;
            if (i < pointsY.size()) nowPointsY = pointsY[i];
            if (i < pointsCameraID.size()) nowpointsCameraID = pointsCameraID[i];
        }
    }
}

void MotorControllerMy::UpdateResurgencePoints() {
    nowPoints = AbsolutePosition();
    if (car) nowPointsY = car->transform()->position().y;
}

void MotorControllerMy::UpadteNowAbsolutePosition() { nowAbsolutePosition = -1; }

void MotorControllerMy::OpponentUpdate(const OpponentFields& f) {
    if (!gameControl || !gameControl->gameGo) return;
    DataManager& dm = DataManager::Instance();
    if (f.kaiQiChongFeng) {
        // Holds are still counted but do not slow a charging opponent.
        SetSpeed(MaxSpeed + static_cast<float>(dm.chongFengSpeed));
        if (f.nowAbsolutePosition == -1) f.nowAbsolutePosition = AbsolutePosition();
        if (AbsolutePosition() > f.nowAbsolutePosition + static_cast<float>(dm.chongFengJuLi) && !f.isDangerous) {
            if (MusicControl* music = MusicControl::Instance()) music->StopSound(music->charge_use());
            f.kaiQiChongFeng = false;
            if (GameObject* effect = (gameControl.get()->*f.chongCiTeXiao).get()) effect->SetActive(false);
            if (GameObject* holder = (gameControl.get()->*f.carHolder).get()) {
                if (Transform* body = holder->transform()->parent())
                    if (auto* rb = body->gameObject()->GetComponent<Rigidbody>()) rb->isKinematic = false;
            }
            f.nowAbsolutePosition = -1;
        }
    } else {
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
        const float dt = Time::deltaTime();
        if (f.isGo) {
            if (f.speed < MaxSpeed) {
                f.speed += accelerated * dt;
                if (f.isSpeedMin) SetWeiQiRate(StaticConfig::weiQiXiao);
                if (suduxian && !suduxian->activeSelf()) suduxian->SetActive(true);
                f.isSpeedMax = false;
            } else {
                f.speed = MaxSpeed;
                if (!f.isSpeedMax) SetWeiQiRate(StaticConfig::weiQiDa);
                f.isSpeedMax = true;
            }
        } else {
            if (f.speed > 0) {
                f.speed -= deceleration * dt;
                if (f.isSpeedMin) SetWeiQiRate(StaticConfig::weiQiXiao);
                if (suduxian && suduxian->activeSelf()) suduxian->SetActive(false);
                f.isSpeedMin = false;
            } else {
                f.speed = 0;
                if (!f.isSpeedMin && weiQi) {
                    SetWeiQiRate(StaticConfig::weiQiGuan);
                    if (suduxian) suduxian->SetActive(false);
                }
                f.isSpeedMin = true;
            }
        }
        SetSpeed(std::min(f.speed, MaxSpeed));
    }
    SplineControllerUpdate();
}
