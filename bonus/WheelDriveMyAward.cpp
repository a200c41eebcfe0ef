/*
 * Runs one bonus car body from finding its line to its single end. Start() looks up the line
 * target on the track and hands the speeds to the follower there; after that Update() copies the
 * target's place and LateUpdate() its heading and roll. Contacts and the stuck check lead to
 * either Finish() or Crash(), which both set ended, disable body and follower, and broadcast
 * ShowPanelAwardEnd. The speeds reach the follower only after the line is known, so Start() must
 * find it before calling UpdateSpeed().
 */
#include "bonus/WheelDriveMyAward.h"

#include <string>

#include "audio/MusicControl.h"
#include "bonus/AwardSceneContor.h"
#include "bonus/MotorControllerMyAward.h"
#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

REGISTER_COMPONENT(WheelDriveMyAward, "WheelDriveMyAward") {
    r.Inherit<WheelDriveMy>()
        .Field("awardSceneContor", &WheelDriveMyAward::awardSceneContor)
        .Field("initPosAw", &WheelDriveMyAward::initPosAw)
        .Field("initRotAw", &WheelDriveMyAward::initRotAw);
}

namespace {
void SetShown(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

// Looked up through curvayTarget on each call and null while there is no line, so callers check
// the result.
MotorControllerMyAward* WheelDriveMyAward::MotorAw() const {
    return curvayTarget ? curvayTarget->GetComponent<MotorControllerMyAward>() : nullptr;
}

Rigidbody* WheelDriveMyAward::RigidbodyAw() const { return GetComponent<Rigidbody>(); }

void WheelDriveMyAward::UpdateSpeed() {
    MotorControllerMyAward* motor = MotorAw();
    if (!motor) return;
    motor->MaxSpeed = MaxSpeed;
    motor->accelerated = accelerated;
    motor->deceleration = deceleration;
    motor->aiProbability = aiProbability;
}

void WheelDriveMyAward::Start() {
    GameObject* control = GameObject::Find("Control");
    awardSceneContor = control ? control->GetComponent<AwardSceneContor>() : nullptr;
    if (!awardSceneContor) {
        Debug::LogError("WheelDriveMyAward on \"" + gameObject()->name + "\" finds no AwardSceneContor on \"Control\"");
        return;
    }
    playerMessageAw = awardSceneContor->playerMessages[0];
    if (GameObject* track = GameObject::Find("Track")) {
        // The body's name picks its line: "PlayerCar1" looks for "CurvayPlayerCar1/curvayTarget"
        // below the track.
        Transform* target = track->transform()->Find("Curvay" + gameObject()->name + "/curvayTarget");
        curvayTarget = target ? target->gameObject() : nullptr;
    }
    if (!curvayTarget) Debug::LogError("Bonus car \"" + gameObject()->name + "\" finds no line on the track");
    UpdateSpeed();

    // Moves onto the line before the pose is stored, so initPosAw and the first stuck check start
    // from the place on the line.
    FollowLine();
    Transform* t = transform();
    initPosAw = t->position();
    initRotAw = t->eulerAngles();
    lastMovedAt_ = initPosAw;

    m_WheelsAw.clear();
    for (WheelCollider* wheel : GetComponentsInChildren<WheelCollider>(true)) {
        m_WheelsAw.emplace_back(wheel);
        if (wheelShape) Object::Instantiate(wheelShape, wheel->transform());
    }
}

void WheelDriveMyAward::FollowLine() {
    if (!curvayTarget) return;
    Transform* t = transform();
    const Vector3 target = curvayTarget->transform()->position();
    // Only x and z come from the line; the body keeps its own height, so CheckStuck() can notice a
    // drop below it.
    t->SetPosition({target.x, t->position().y, target.z});
}

void WheelDriveMyAward::Update() {
    if (wheelShape) {
        for (const Ref<WheelCollider>& ref : m_WheelsAw) {
            WheelCollider* wheel = ref.get();
            if (!wheel || wheel->transform()->childCount() == 0) continue;
            Vector3 position;
            Quaternion rotation;
            wheel->GetWorldPose(position, rotation);
            wheel->transform()->GetChild(0)->SetPositionAndRotation(position, rotation);
        }
    }
    FollowLine();
    CheckStuck();
}

void WheelDriveMyAward::LateUpdate() {
    if (!curvayTarget) return;
    Transform* t = transform();
    const Vector3 own = t->eulerAngles();
    const Vector3 line = curvayTarget->transform()->eulerAngles();
    // The body keeps its own pitch and takes heading and roll from the line.
    t->SetEulerAngles({own.x, line.y, line.z});
}

void WheelDriveMyAward::CheckStuck() {
    if (ended || !awardSceneContor || !awardSceneContor->gameGo || !curvayTarget) return;
    const Vector3 here = transform()->position();
    // With the line at height 2, a body below -4 counts as fallen.
    if (here.y < curvayTarget->transform()->position().y - kFallenDepth) {
        Debug::Log(gameObject()->name + " fell off the bonus track");
        Crash();
        return;
    }
    // Standing because the player lets go is fine; standing while driven is not.
    MotorControllerMyAward* motor = MotorAw();
    const bool driven = motor && motor->enabled() && motor->mySpeed > 0.5f;
    // Distance is measured from the last stored place, not from the last frame, so a slow crawl
    // adds up: at 0.04 per frame the third frame reaches 0.12 and clears the timer.
    if (!driven || (here - lastMovedAt_).magnitude() > 0.1f) {
        lastMovedAt_ = here;
        stillSeconds_ = 0;
        return;
    }
    stillSeconds_ += Time::deltaTime();
    if (stillSeconds_ >= kStuckSeconds) {
        Debug::Log(gameObject()->name + " is stuck on the bonus track");
        Crash();
    }
}

void WheelDriveMyAward::OnTriggerEnter(Collider* other) {
    if (!enabled() || ended || !other || !awardSceneContor) return;
    GameObject* go = other->gameObject();
    if (go->name == "Destination") {
        Finish();
    } else if (go->CompareTag("gold")) {
        // A pickup is deactivated when taken, so a further contact with it pays nothing.
        if (!go->activeSelf()) return;
        if (MusicControl* music = MusicControl::Instance()) music->PlaySound(music->gold());
        // Counts pickups, not their worth: four of them add 4 here and 20 gold to the player's
        // data.
        awardSceneContor->awardGold++;
        goldPickups++;
        DataManager::Instance().AddGold(5);
        go->SetActive(false);
    }
}

void WheelDriveMyAward::OnTriggerExit(Collider*) {}

// Relies on the caller having checked ended. The follower is disabled and the body made kinematic,
// so neither line nor forces move it; the broadcast comes last, so listeners find the copy already
// ended.
void WheelDriveMyAward::Finish() {
    ended = true;
    SetEnabled(false);
    if (MotorControllerMyAward* motor = MotorAw()) motor->SetEnabled(false);
    if (Rigidbody* rb = RigidbodyAw()) rb->isKinematic = true;
    if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(true);
    Debug::Log(gameObject()->name + "到达了终点");
    EventCenter::Broadcast(EventTypeGame::ShowPanelAwardEnd);
}

void WheelDriveMyAward::OnCollisionEnter(Collision* collision) {
    if (!enabled() || ended || !collision || !collision->gameObject) return;
    if (!collision->gameObject->CompareTag("barrier")) return;
    if (gameObject()->name == "PlayerCar")
        if (MusicControl* music = MusicControl::Instance()) music->ZhenDongPlay();
    Crash();
}

bool WheelDriveMyAward::Crash() {
    // Obstacle, fall and standstill can coincide; the first one announces the end and the others
    // stop here, so the copy is counted once.
    if (ended) return false;
    ended = true;
    crashed = true;
    // Unlike in Finish(), the body is not made kinematic, and with so little angular drag the
    // wreck can go on turning.
    if (Rigidbody* rb = RigidbodyAw()) rb->angularDrag = 0.01f;
    SetEnabled(false);
    if (MotorControllerMyAward* motor = MotorAw()) motor->SetEnabled(false);
    // Marks the brake sound as already started, so the remaining cars do not start it on release;
    // their next held frame stops it and clears the flag.
    if (awardSceneContor) awardSceneContor->stopMusic = true;
    SetShown(Sphere, true);
    SetShown(teXiao, true);
    EventCenter::Broadcast(EventTypeGame::ShowPanelAwardEnd);
    StartCoroutine(HideWreck());
    return true;
}

Coroutine WheelDriveMyAward::HideWreck() {
    co_await WaitForSeconds(1);
    SetShown(Sphere, false);
    SetShown(teXiao, false);
}
