#include "race/CamFollow.h"

#include <algorithm>

#include "core/EventCenter.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

REGISTER_COMPONENT(CamFollow, "CamFollow") {
    r.Field("slow", &CamFollow::slow)
        .Field("playerAward", &CamFollow::playerAward)
        .Field("player", &CamFollow::player)
        .Field("obj", &CamFollow::obj)
        .Field("rotateFollow", &CamFollow::rotateFollow)
        .Field("offset", &CamFollow::offset)
        .Field("settleSeconds", &CamFollow::settleSeconds)
        .Field("settleFrom", &CamFollow::settleFrom)
        .Field("countdown", &CamFollow::countdown);
}

namespace {
// The bonus cars' body component lives with the bonus level; it is recognised by its
// registered name so the race does not depend on that subsystem.
bool HasRunningAwardBody(GameObject* go) {
    for (const auto& c : go->components()) {
        if (!c->type() || c->type()->name != "WheelDriveMyAward") continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabled()) return true;
    }
    return false;
}
}  // namespace

void CamFollow::Start() {
    EventCenter::AddListener(EventTypeGame::ShowPanelAwardEnd, this, &CamFollow::ShowPanelAwardEnd);
    EventCenter::AddListener(EventTypeGame::ShowPanelSucceed, this, &CamFollow::ShowPanelSucceed);
    subscribed_ = true;
    if (!obj) return;
    Transform* point = obj->transform();
    offset = point->position() - transform()->position();
    if (!player) return;
    // The scene lays the point out over the car's place in the scene, but the car has
    // already been put on its line: capture it over the car, at its height, or every
    // camera aims beside the car.
    const Vector3 car = player->transform()->position();
    point->SetPosition({car.x, point->position().y, car.z});
    point->SetParent(player->transform(), true);
    point->SetAsFirstSibling();
    // The first frame starts in place (or where the fly-in starts) rather than easing in
    // from the scene's origin.
    settling_ = settleSeconds > 0;
    settleStart_ = point->position();
    transform()->SetPosition(point->position() - offset + SettleOffset());
    if (rotateFollow) transform()->SetEulerAngles({0, player->transform()->eulerAngles().y, 0});
}

void CamFollow::OnDestroy() {
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::ShowPanelAwardEnd, this, &CamFollow::ShowPanelAwardEnd);
    EventCenter::RemoveListener(EventTypeGame::ShowPanelSucceed, this, &CamFollow::ShowPanelSucceed);
    subscribed_ = false;
}

void CamFollow::LateUpdate() {
    if (!obj) return;
    Transform* rig = transform();
    if (settling_) {
        // The clock runs from the countdown's first frame; the fly-in ends early when the
        // car drives off (a race started without a countdown). Settling onto the road is
        // no driving off.
        if (GameObject* shown = countdown.get(); shown && shown->activeInHierarchy()) settleCounting_ = true;
        if (settleCounting_) settleClock_ += Time::deltaTime();
        const Vector3 moved3 = obj->transform()->position() - settleStart_;
        const bool moved = moved3.x * moved3.x + moved3.z * moved3.z > 0.25f;
        if (moved || settleClock_ >= settleSeconds) settling_ = false;
    }
    const Vector3 target = obj->transform()->position() - offset + SettleOffset();
    const float factor = std::min(1.0f, Time::deltaTime() * static_cast<float>(slow));
    rig->SetPosition(Vector3::Lerp(rig->position(), target, factor));
    if (rotateFollow && player) rig->SetEulerAngles({0, player->transform()->eulerAngles().y, 0});
}

Vector3 CamFollow::SettleOffset() {
    if (!settling_ || !player) return {};
    const float k = std::clamp(settleClock_ / settleSeconds, 0.0f, 1.0f);
    const float left = 1 - k * k * (3 - 2 * k);
    return Quaternion::Euler({0, player->transform()->eulerAngles().y, 0}) * (settleFrom * left);
}

void CamFollow::ShowPanelAwardEnd(EventPayload) {
    for (size_t i = 0; i < playerAward.size() && i < 3; ++i) {
        GameObject* car = playerAward[i].get();
        if (!car || !HasRunningAwardBody(car)) continue;
        player = car;
        if (obj) {
            // Over the new car, as at the start: kept where it was, the point would hold
            // the camera over the lane of the copy that ended.
            Transform* point = obj->transform();
            const Vector3 at = car->transform()->position();
            point->SetPosition({at.x, point->position().y, at.z});
            point->SetParent(car->transform(), true);
        }
        return;
    }
}

void CamFollow::ShowPanelSucceed(EventPayload) {
    if (!obj || !player) return;
    obj->transform()->SetParent(player->transform()->parent(), true);
}
