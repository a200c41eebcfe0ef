/*
 * Sweeps its own object towards the x of `end` in 3 seconds at constant speed, jumps back and
 * repeats without end.
 */
#include "ui/race/ImgLiuGuang.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/ui/Tween.h"

REGISTER_COMPONENT(ImgLiuGuang, "ImgLiuGuang") { r.Field("start", &ImgLiuGuang::start).Field("end", &ImgLiuGuang::end); }

void ImgLiuGuang::Start() {
    GameObject* from = start.get();
    GameObject* to = end.get();
    if (!from || !to) return;
    const Vector3 a = from->transform()->position();
    // Only x comes from `end`; y and z come from `start`, so a height difference between the two
    // markers does not tilt the sweep.
    const Vector3 target{to->transform()->position().x, a.y, a.z};
    Tween::Move(transform(), target, 3).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
}
