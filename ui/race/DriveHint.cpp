/*
 * Runs an endless back-and-forth scale tween on its own transform and ends it for good on the
 * first frame that finds btnMouseDown set. done_ outlasts hiding, so a later showing does not
 * start the pulse again.
 */
#include "ui/race/DriveHint.h"

#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"

REGISTER_COMPONENT(DriveHint, "DriveHint") { r.Field("scale", &DriveHint::scale).Field("seconds", &DriveHint::seconds); }

void DriveHint::OnEnable() {
    if (done_) return;
    pulse_ = Tween::Scale(transform(), scale, seconds).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void DriveHint::Update() {
    if (done_ || !DataManager::Instance().btnMouseDown) return;
    done_ = true;
    pulse_.Kill();
    transform()->SetLocalScale({1, 1, 1});
}

void DriveHint::OnDisable() {
    pulse_.Kill();
    // Without the reset, a label hidden in mid-pulse would begin its next pulse from an in-between
    // size.
    transform()->SetLocalScale({1, 1, 1});
}
