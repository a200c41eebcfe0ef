/*
 * Ties a racer's physical body to the follower that runs along the track line and turns trigger
 * and collision contacts into race state. Start must find the GameControl, the racer's record and
 * a slot before bound_ is set; until then the frame, trigger and collision handlers return at
 * once. Update then copies the follower's ground position and FixedUpdate its heading, while
 * timers give the body back to physics after a hit. A wreck passes through Wreck, ResetCountDown,
 * ResetPos and Show, in that order. Charge, shield and push-back flags live in DataManager, so
 * they are shared with the rest of the race.
 */
#include "race/WheelDriveMy.h"

#include <string>

#include "audio/MusicControl.h"
#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/store/PlayerPrefs.h"
#include "race/BarrierCycle.h"
#include "race/GameControl.h"
#include "race/MotorControllerMy.h"
#include "race/PlayerMessage.h"
#include "race/RacerSlot.h"
#include "thirdsdk/ThirdSdkEventController.h"

// The strings are the names under which scene data sets the fields, odd spellings included, so a
// changed string no longer matches scenes that use the old one.
REGISTER_COMPONENT(WheelDriveMy, "WheelDriveMy") {
    r.Field("wheelShape", &WheelDriveMy::wheelShape)
        .Field("MaxSpeed", &WheelDriveMy::MaxSpeed)
        .Field("accelerated", &WheelDriveMy::accelerated)
        .Field("deceleration", &WheelDriveMy::deceleration)
        .Field("aiProbability", &WheelDriveMy::aiProbability)
        .Field("Sphere", &WheelDriveMy::Sphere)
        .Field("teXiao", &WheelDriveMy::teXiao)
        .Field("suduxian", &WheelDriveMy::suduxian)
        .Field("curvayTarget", &WheelDriveMy::curvayTarget)
        .Field("weiQi", &WheelDriveMy::weiQi)
        .Field("gameControl", &WheelDriveMy::gameControl)
        .Field("initPos", &WheelDriveMy::initPos)
        .Field("initRot", &WheelDriveMy::initRot)
        .Field("motoWeiQi", &WheelDriveMy::motoWeiQi)
        .Field("tuiHuiCollider", &WheelDriveMy::tuiHuiCollider)
        .Field("time", &WheelDriveMy::time)
        .Field("timehuDun", &WheelDriveMy::timehuDun)
        .Field("timetuiHUi", &WheelDriveMy::timetuiHUi);
}

namespace {
// "Track/CurvayPlayerCar/curvayTarget": the first name is a scene object, the rest a
// path below it.
GameObject* FindByPath(const std::string& path) {
    // Without a slash, find gives npos and substr(0, npos) is the whole path, so the root itself
    // is the result. For "Track/CurvayAi1/curvayTarget" the slash is at 5: "Track" is looked up in
    // the scene and "CurvayAi1/curvayTarget" below it.
    const size_t slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

// An unset reference is skipped, so callers can pass effect objects that a scene leaves
// unassigned.
void SetShown(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

// Looked up again on each call and may be null, which is why callers test the result before use.
Rigidbody* WheelDriveMy::body() const { return GetComponent<Rigidbody>(); }

// Null both when there is no follower and when the follower has no controller, so one test by the
// caller covers the two cases.
MotorControllerMy* WheelDriveMy::Motor() const {
    return curvayTarget ? curvayTarget->GetComponent<MotorControllerMy>() : nullptr;
}

// The link rests on names alone: a body called "Ai1" looks for "Track/CurvayAi1/curvayTarget". A
// failed search leaves curvayTarget empty, and Update tries again.
void WheelDriveMy::FindCurvayTarget() { curvayTarget = FindByPath("Track/Curvay" + gameObject()->name + "/curvayTarget"); }

// The player's controller is kept after the first successful search; until then each call searches
// again and the answer is 0, which puts no opponent at a positive distance behind the player.
float WheelDriveMy::PlayerDistance() {
    if (!playerMotor_) {
        if (GameObject* target = FindByPath("Track/CurvayPlayerCar/curvayTarget"))
            playerMotor_ = target->GetComponent<MotorControllerMy>();
    }
    return playerMotor_ ? playerMotor_->AbsolutePosition() : 0.0f;
}

// An early return leaves bound_ false, which keeps the other handlers idle for this body.
void WheelDriveMy::Start() {
    GameObject* control = GameObject::Find("Control");
    gameControl = control ? control->GetComponent<GameControl>() : nullptr;
    // Half a unit below the body's origin, which makes the car harder to tip over.
    if (Rigidbody* rb = body()) rb->centerOfMass = {0, -0.5f, 0};
    if (!gameControl) {
        Debug::LogError("WheelDriveMy on \"" + gameObject()->name + "\" finds no GameControl on \"Control\"");
        return;
    }

    DataManager& dm = DataManager::Instance();
    slot_ = RacerSlot::Of(gameObject()->name);
    // A final has one opponent.
    if (slot_.index == 2 && dm.leve % 2 == 1) {
        // Odd values of leve are the finals: at 3, 3 % 2 is 1 and the body in slot 2 switches
        // itself off before it takes a record; at 4 it carries on.
        gameObject()->SetActive(false);
        return;
    }
    if (slot_) playerMessage = gameControl->playerMessages[slot_.index];
    if (IsPlayer()) {
        if (playerMessage && suduxian) {
            if (Transform* group = suduxian->transform()->parent()) {
                // The group above suduxian is shown only if the value stored for this car is
                // exactly 1. The own on/off state of suduxian is not touched here.
                const std::string key =
                    StaticConfig::Key(StaticConfig::Instance().unlockCarSpeed, playerMessage->carMessage.carFBXID);
                group->gameObject()->SetActive(PlayerPrefs::GetInt(key) == 1);
            }
        }
    }
    // No record: the scene is about to switch to the bonus level.
    if (!playerMessage) return;
    // Set before the follower is looked up, so a follower that is not there yet is still searched
    // for by Update.
    bound_ = true;

    FindCurvayTarget();
    // Remembered because Update hands over the car model's trail only when the follower had none
    // of its own.
    if (MotorControllerMy* motor = Motor()) motoWeiQi = motor->weiQi;
    if (IsPlayer()) UpdateSpeed();

    Transform* t = transform();
    if (curvayTarget) {
        const Vector3 target = curvayTarget->transform()->position();
        // The body is put on the line before initPos is saved, with its own height kept.
        t->SetPosition({target.x, t->position().y, target.z});
    }
    initPos = t->position();
    initRot = t->eulerAngles();

    m_Wheels.clear();
    // The argument true takes in wheels on inactive children as well. The list is cleared first so
    // that entries from elsewhere do not stay beside the found ones.
    for (WheelCollider* wheel : GetComponentsInChildren<WheelCollider>(true)) {
        m_Wheels.emplace_back(wheel);
        if (wheelShape) Object::Instantiate(wheelShape, wheel->transform());
    }
}

// The values are copied, so a later change to these fields reaches the follower only through
// another call. Without a follower controller nothing happens.
void WheelDriveMy::UpdateSpeed() {
    MotorControllerMy* motor = Motor();
    if (!motor) return;
    motor->MaxSpeed = MaxSpeed;
    motor->accelerated = accelerated;
    motor->deceleration = deceleration;
    motor->aiProbability = aiProbability;
}

// A frame that has to search for the follower does nothing else; the body starts to move with it
// on the next frame.
void WheelDriveMy::Update() {
    if (!bound_) return;
    if (!curvayTarget) {
        FindCurvayTarget();
        return;
    }
    Transform* t = transform();
    const Vector3 target = curvayTarget->transform()->position();
    // With the follower at (12, 0, 40) and the body at height 0.8, the body goes to (12, 0.8, 40).
    t->SetPosition({target.x, t->position().y, target.z});
    if (MotorControllerMy* motor = Motor()) {
        // Repeated each frame because weiQi is set when the car model loads, which can be after
        // Start.
        if (!motoWeiQi && weiQi) motor->weiQi = weiQi;
        motor->suduxian = suduxian;
        motor->car = gameObject();
    }
}

void WheelDriveMy::FixedUpdate() {
    if (!bound_) return;
    Transform* t = transform();
    if (curvayTarget) {
        const Vector3 own = t->eulerAngles();
        const Vector3 line = curvayTarget->transform()->eulerAngles();
        // Pitch stays with the body so that it can tilt under physics; yaw and roll are
        // overwritten on each physics step.
        t->SetEulerAngles({own.x, line.y, line.z});
    }
    if (!IsPlayer()) return;
    DataManager& dm = DataManager::Instance();
    Rigidbody* rb = body();
    const float dt = Time::fixedDeltaTime();
    // OnCollisionEnter makes the body kinematic when a charge hits an obstacle. It goes back to
    // physics once more than 0.01 s has been counted, and the counter returns to zero for the next
    // hit.
    if (rb && dm.kaiQiChongFeng && rb->isKinematic) {
        time += dt;
        if (time > 0.01f) {
            rb->isKinematic = false;
            time = 0;
        }
    }
    // The same hand-back after a shield hit, but after more than 0.2 s: with a physics step of
    // 0.02 s that is about ten steps instead of one.
    if (rb && dm.tuiHui && rb->isKinematic) {
        timehuDun += dt;
        if (timehuDun > 0.2f) {
            rb->isKinematic = false;
            timehuDun = 0;
        }
    }
    // Turns the obstacle collider that the shield switched off back on after more than a second.
    // The reference is kept, and the enabled() test makes this block idle until the next shield
    // hit.
    if (tuiHuiCollider && !tuiHuiCollider->enabled()) {
        timetuiHUi += dt;
        if (timetuiHUi > 1.0f) {
            tuiHuiCollider->SetEnabled(true);
            timetuiHUi = 0;
        }
    }
}

void WheelDriveMy::OnTriggerEnter(Collider* other) {
    // Wreck and Finish disable the component, so this test keeps a wrecked or finished car from
    // collecting, charging or finishing again.
    if (!enabled() || !bound_ || !other) return;
    DataManager& dm = DataManager::Instance();
    GameObject* go = other->gameObject();
    const std::string& name = go->name;
    Rigidbody* rb = body();
    // A kinematic body, such as one between its respawn and Show, is not counted as entering an
    // obstacle zone.
    const bool physicsDriven = rb && !rb->isKinematic;

    if (name == "Barrier") {
        if (BarrierCycle* barrier = go->GetComponent<BarrierCycle>()) {
            const bool hasRow = dm.leve >= 0 && dm.leve < static_cast<int>(dm.aIData.size());
            if (slot_.isOpponent()) {
                BarrierCycle::OpponentCounters o = barrier->Opponent(slot_.index);
                o.withinTheScope = true;
                if (o.random == -1 && hasRow) {
                    const AIData& row = dm.aIData[dm.leve];
                    // -1 marks a number not drawn yet, so each opponent draws once per barrier.
                    // Adding 1 makes the upper limit reachable, as the integer range leaves out
                    // its end: limits 1 and 3 call Range(1, 4) and give 1, 2 or 3.
                    o.random = Random::Range(slot_.misjudgedMin(row), slot_.misjudgedMax(row) + 1);
                    Debug::Log("Ai" + std::to_string(slot_.index) + "随机的不通过次数是" + std::to_string(o.random));
                }
                if (physicsDriven) o.enterNumber++;
                o.behind = Motor() && Motor()->AbsolutePosition() < PlayerDistance();
            } else if (IsPlayer() && physicsDriven) {
                // With the counter at 0, the first three entries raise it to 3 and the fourth
                // broadcasts the hint instead of counting on.
                if (barrier->enterNumberplayer <= 2) {
                    barrier->enterNumberplayer++;
                } else {
                    Debug::Log("请使用技能");
                    EventCenter::Broadcast(EventTypeGame::ShowJiNengTiShi);
                }
            }
        }
    }

    if (name == "Destination") Finish();

    if (IsPlayer()) {
        static const char* const kCameraZones[] = {"Camera前", "Camera左", "Camera右", "Camera后",
                                                   "Camera下", "Camera上", "Camera左下"};
        // The place in the array is the camera number that is broadcast, so "Camera右" sends 2.
        // Reordering the names changes which view a zone selects.
        for (int i = 0; i < 7; ++i)
            if (name == kCameraZones[i]) EventCenter::Broadcast(EventTypeGame::SwitchCamera, i);
        if (name == "Camera旋转跟随") {
            if (GameObject* rig = GameObject::Find("rotateFollowTargrt"); rig && rig->transform()->childCount() > 0)
                rig->transform()->GetChild(0)->gameObject()->SetActive(true);
        }
    }

    // Stays set until OnTriggerExit reports that the zone was left, or until ResetPos clears it
    // after a wreck.
    if (go->CompareTag("barrierParent")) slot_.isDangerous(dm) = true;

    // The charge strip; a player who is being pushed back takes no charge.
    if (name == "jiasudai" && !(IsPlayer() && dm.tuiHui)) {
        gameControl->gameGo = true;
        if (IsPlayer())
            if (MotorControllerMy* motor = Motor()) motor->UpadteNowAbsolutePosition();
        // Written through the slot, so the charge counts for the racer that touched the strip.
        slot_.kaiQiChongFeng(dm) = true;
        SetShown(slot_.chongCiTeXiao(*gameControl), true);
    }

    if (name == "复活点触发器") {
        if (MotorControllerMy* motor = Motor()) motor->UpdateResurgencePoints();
    } else if (go->CompareTag("gold")) {
        // An opponent also removes the coin from the track, but without the sound and the 5 gold.
        if (IsPlayer()) {
            if (MusicControl* music = MusicControl::Instance()) music->PlaySound(music->gold());
            dm.AddGold(5);
        }
        go->SetActive(false);
    }
}

void WheelDriveMy::Finish() {
    Transform* t = transform();
    t->SetRotation(Quaternion::identity());
    // From here Update and FixedUpdate stop steering the body, and a second contact with the
    // finish is ignored, so Ranking gets this record once.
    SetEnabled(false);
    if (MotorControllerMy* motor = Motor()) motor->SetEnabled(false);
    // Kinematic, so that physics does not work against the animator switched on next.
    if (Rigidbody* rb = body()) rb->isKinematic = true;
    if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(true);
    gameControl->Ranking(playerMessage);
    EventCenter::Broadcast(EventTypeGame::QiDong);
    SetShown(suduxian, false);
    SetShown(slot_.chongCiTeXiao(*gameControl), false);
    if (IsPlayer()) SetShown(gameControl->hunDunTeXiao, false);
}

// Unlike the enter handler this one does not ask for enabled(), so a disabled car that leaves a
// zone still has its flags cleared.
void WheelDriveMy::OnTriggerExit(Collider* other) {
    if (!bound_ || !other) return;
    GameObject* go = other->gameObject();
    DataManager& dm = DataManager::Instance();
    if (go->name == "Barrier") {
        if (BarrierCycle* barrier = go->GetComponent<BarrierCycle>()) {
            if (slot_.isOpponent()) {
                barrier->Opponent(slot_.index).withinTheScope = false;
                EventCenter::Broadcast(slot_.playEvent(), -1);
            }
        }
    }
    if (go->CompareTag("barrierParent")) slot_.isDangerous(dm) = false;
}

// For the player the cases are tried in the order charge, shield, push-back, wreck. If charge and
// shield are both on, the charge handles the hit and the shield stays unspent.
void WheelDriveMy::OnCollisionEnter(Collision* collision) {
    if (!enabled() || !bound_ || !collision || !collision->gameObject) return;
    GameObject* other = collision->gameObject;
    if (!other->CompareTag("barrier")) return;
    DataManager& dm = DataManager::Instance();
    MusicControl* music = MusicControl::Instance();
    if (!music) return;  // the scene is going away

    SetShown(suduxian, false);
    // An opponent under charge drives on through the obstacle; without charge it is wrecked on
    // contact.
    if (slot_.isOpponent() && !slot_.kaiQiChongFeng(dm)) {
        music->PlaySound(GetComponent<AudioSource>());
        EventCenter::Broadcast(slot_.dieEvent());
        Wreck();
        // The coroutine has to run on after Wreck has disabled the component, since it leads to
        // the ResetPos that enables it again.
        StartCoroutine(ResetCountDown());
    }
    if (!IsPlayer()) return;

    // The catch volume below the track wrecks whatever power-up is on, without the feedback.
    const bool cubeDown = other->name == "Cube_Down";
    if (!cubeDown && !dm.kaiQiHuDun && !dm.kaiQiChongFeng) {
        music->PlaySound(music->crash());
        music->ZhenDongPlay();
        EventCenter::Broadcast(EventTypeGame::SiWang);
        ThirdSdkEventController::Instance().Event50(dm.leve);
    }
    if (!cubeDown && dm.kaiQiChongFeng) {
        // Kinematic for a moment so that the impact does not throw the car off; FixedUpdate
        // reverses it.
        if (Rigidbody* rb = body()) rb->isKinematic = true;
        Object::Destroy(collision->collider);
        Transform* t = other->transform();
        int steps = 0;
        // Looks for the tagged root of the obstacle, starting at the part that was hit and going
        // up ten parents at most. An untagged obstacle in a shallow hierarchy ends with t null and
        // no log line; a deeper one logs the error.
        while (t && !t->gameObject()->CompareTag("barrierParent")) {
            if (steps == 10) {
                Debug::LogError("请检查障碍物最外层标签是否正确");
                t = nullptr;
                break;
            }
            t = t->parent();
            ++steps;
        }
        if (t) {
            if (Transform* zone = t->Find("Barrier"))
                if (auto* barrier = zone->gameObject()->GetComponent<BarrierCycle>()) barrier->ZhuangFei();
        }
        return;
    }
    if (!cubeDown && dm.kaiQiHuDun) {
        dm.tuiHui = true;
        if (Rigidbody* rb = body()) rb->isKinematic = true;
        // Remembered so that FixedUpdate can switch this same collider on again.
        tuiHuiCollider = collision->collider;
        if (tuiHuiCollider) tuiHuiCollider->SetEnabled(false);
        dm.kaiQiHuDun = false;
        SetShown(gameControl->hunDunTeXiao, false);
        return;
    }
    // During the push-back that follows a shield hit, contact causes no wreck. Otherwise both
    // power-ups are cleared here, because "Cube_Down" gets this far with them still on.
    if (!dm.tuiHui) {
        dm.kaiQiHuDun = false;
        dm.kaiQiChongFeng = false;
        music->StopSound(music->charge_use());
        SetShown(gameControl->hunDunTeXiao, false);
        SetShown(gameControl->chongCiTeXiao, false);
        Wreck();
        StartCoroutine(ResetCountDown());
    }
}

// With both components off nothing holds the body to the line, and the low angular drag lets it
// tumble until ResetPos.
void WheelDriveMy::Wreck() {
    if (Rigidbody* rb = body()) rb->angularDrag = 0.01f;
    SetEnabled(false);
    if (MotorControllerMy* motor = Motor()) motor->SetEnabled(false);
    gameControl->stopMusic = true;
    SetShown(Sphere, true);
    SetShown(teXiao, true);
}

Coroutine WheelDriveMy::ResetCountDown() {
    co_await WaitForSeconds(1);
    ResetPos();
}

// The body is moved while kinematic and inactive, and both components are enabled before it
// becomes active again. Physics gets it back last, through Show.
void WheelDriveMy::ResetPos() {
    SetShown(Sphere, false);
    SetShown(teXiao, false);
    Rigidbody* rb = body();
    if (rb) rb->isKinematic = true;
    gameObject()->SetActive(false);
    MotorControllerMy* motor = Motor();
    if (IsPlayer() && motor) EventCenter::Broadcast(EventTypeGame::SwitchCamera, motor->nowpointsCameraID);

    // The body is switched off and moved back to a checkpoint outside every obstacle zone,
    // so the zone it was wrecked in never reports the exit: without this its charge would
    // run on through the next obstacle.
    slot_.isDangerous(DataManager::Instance()) = false;
    Transform* t = transform();
    const Vector3 p = t->position();
    // Only the height is taken from the checkpoint; x and z follow in Update once the follower has
    // been moved back.
    t->SetPosition({p.x, motor ? motor->nowPointsY : p.y, p.z});
    t->SetEulerAngles(initRot);
    // Replaces the 0.01 that Wreck set for the tumble.
    if (rb) rb->angularDrag = 10;
    if (motor) {
        motor->SetEnabled(true);
        t->SetEulerAngles(initRot);
        motor->SetAbsolutePosition(motor->nowPoints);
    }
    SetEnabled(true);
    gameObject()->SetActive(true);
    // The body stays kinematic for 0.3 s, which gives it time to reach the follower before physics
    // acts on it.
    Invoke(&WheelDriveMy::Show, 0.3f);
}

void WheelDriveMy::Show() {
    if (Rigidbody* rb = body()) rb->isKinematic = false;
}
