/*
 * Flies the coin group to the gold counter: 0.6 seconds after being enabled it plays the coin
 * sound and moves its parent at constant speed for 0.4 seconds, so the coins arrive about 1 second
 * in. The two scale methods are animation events that grow the counter, the target's parent, to
 * 1.1 and bring it back to 1.
 */
#include "ui/race/ImgGoldAnim.h"

#include "audio/MusicControl.h"
#include "platform/anim/AnimationEventHandlers.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/ui/Tween.h"

REGISTER_COMPONENT(ImgGoldAnim, "ImgGoldAnim") { r.Field("goldTarget", &ImgGoldAnim::goldTarget); }
// For a coin animation of the panel that pulses the counter.
REGISTER_ANIMATION_EVENT(ImgGoldAnim, GoldTargetScaleMax);
REGISTER_ANIMATION_EVENT(ImgGoldAnim, GoldTargetScaleMin);

void ImgGoldAnim::OnEnable() { Invoke(&ImgGoldAnim::ToGoldTarget, 0.6f); }

void ImgGoldAnim::ToGoldTarget() {
    if (MusicControl* music = MusicControl::Instance()) music->PlaySound(music->get_coin());
    Transform* group = transform()->parent();
    GameObject* target = goldTarget.get();
    if (!group || !target) return;
    // The target's position is read once, here, so the flight does not follow a counter that moves
    // afterwards.
    Tween::Move(group, target->transform()->position(), 0.4f).SetEase(Ease::Linear);
}

void ImgGoldAnim::GoldTargetScaleMax() {
    GameObject* target = goldTarget.get();
    if (Transform* counter = target ? target->transform()->parent() : nullptr) Tween::Scale(counter, 1.1f, 0.25f).SetEase(Ease::Linear);
}

void ImgGoldAnim::GoldTargetScaleMin() {
    GameObject* target = goldTarget.get();
    if (Transform* counter = target ? target->transform()->parent() : nullptr) Tween::Scale(counter, 1.0f, 0.25f).SetEase(Ease::Linear);
}
