/*
 * Turns the shared hold-or-release input into a speed for one car and moves it along its line.
 * While gameGo is set, each update first raises or lowers the speed, hands it to the inherited
 * follower, then takes the step and compares the new distance with the points. The cars coordinate
 * the brake sound through the controller's stopMusic flag.
 */
#include "bonus/MotorControllerMyAward.h"

#include <algorithm>

#include "audio/MusicControl.h"
#include "bonus/AwardSceneContor.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"

REGISTER_COMPONENT(MotorControllerMyAward, "MotorControllerMyAward") {
    r.Inherit<SplineFollower>()
        .Field("MaxSpeed", &MotorControllerMyAward::MaxSpeed)
        .Field("accelerated", &MotorControllerMyAward::accelerated)
        .Field("deceleration", &MotorControllerMyAward::deceleration)
        .Field("aiProbability", &MotorControllerMyAward::aiProbability)
        .Field("points", &MotorControllerMyAward::points)
        .Field("gameControl", &MotorControllerMyAward::gameControl)
        .Field("nowPoints", &MotorControllerMyAward::nowPoints)
        .Field("mySpeed", &MotorControllerMyAward::mySpeed);
}

bool MotorControllerMyAward::Held() {
    return Input::PrimaryPointerHeld() || DataManager::Instance().btnMouseDown;
}

void MotorControllerMyAward::OnEnable() {
    SplineFollower::OnEnable();
    GameObject* control = GameObject::Find("Control");
    gameControl = control ? control->GetComponent<AwardSceneContor>() : nullptr;
    // Enabling starts from rest, so a speed from before the component was disabled does not carry
    // over.
    mySpeed = 0;
}

void MotorControllerMyAward::Update() {
    AwardSceneContor* gc = gameControl.get();
    if (!gc || !gc->gameGo) return;
    MusicControl* music = MusicControl::Instance();
    const float dt = Time::deltaTime();
    if (Held()) {
        // The three cars share stopMusic, so the brake sound starts and stops once for all.
        if (gc->stopMusic) {
            if (music) music->StopSound(music->brake());
            gc->stopMusic = false;
        }
        // One step can overshoot: with MaxSpeed 19, 18.995 plus 0.5 * 0.02 gives 19.005, which the
        // next held frame sets back to 19. The min() below keeps the excess from the follower.
        if (mySpeed < MaxSpeed) mySpeed += accelerated * dt;
        else mySpeed = MaxSpeed;
    } else {
        if (!gc->stopMusic) {
            if (enabled() && music) music->PlaySound(music->brake());
            gc->stopMusic = true;
        }
        if (mySpeed > 0) {
            mySpeed -= deceleration * dt;
        } else {
            if (music) music->StopSound(music->brake());
            mySpeed = 0;
        }
    }
    SetSpeed(std::min(mySpeed, MaxSpeed));

    MovementStep();
    const float distance = AbsolutePosition();
    for (float p : points) {
        // Ascending order lets the loop stop at the first point not passed: with points 10, 20 and
        // 30, a distance of 25 gives 20, while exactly 20 still gives 10.
        if (!(distance > p)) break;
        nowPoints = p;
    }
}
