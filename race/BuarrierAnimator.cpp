/*
 * Finishes an obstacle's knock-off when the animation events registered here fire. Each handler
 * hides its own part, then clears the animator flag that BarrierCycle::ZhuangFei set.
 */
#include "race/BuarrierAnimator.h"

#include "platform/anim/AnimationEventHandlers.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

REGISTER_COMPONENT(BuarrierAnimator, "BuarrierAnimator") {
    r.Field("animator", &BuarrierAnimator::animator)
        .Field("beiZhuangFei1", &BuarrierAnimator::beiZhuangFei1)
        .Field("beiZhuangFei2", &BuarrierAnimator::beiZhuangFei2);
}
REGISTER_ANIMATION_EVENT(BuarrierAnimator, BeiZhuangFei1);
REGISTER_ANIMATION_EVENT(BuarrierAnimator, BeiZhuangFei2);

void BuarrierAnimator::BeiZhuangFei1() {
    // With no part assigned, the handler leaves the animator parameter alone too.
    if (!beiZhuangFei1) return;
    beiZhuangFei1->SetActive(false);
    if (animator) animator->SetBool("zhuangfei1", false);
}

void BuarrierAnimator::BeiZhuangFei2() {
    if (!beiZhuangFei2) return;
    beiZhuangFei2->SetActive(false);
    if (animator) animator->SetBool("zhuangfei2", false);
}
