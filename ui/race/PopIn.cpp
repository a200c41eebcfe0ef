/*
 * Runs one tween from 0 to 1 per showing and lets Apply turn its value into scale and opacity.
 * OnDisable stops the tween and applies the end state.
 */
#include "ui/race/PopIn.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Ease.h"

REGISTER_COMPONENT(PopIn, "PopIn") {
    r.Field("fromScale", &PopIn::fromScale)
        .Field("seconds", &PopIn::seconds)
        .Field("delay", &PopIn::delay)
        .Field("fade", &PopIn::fade);
}

void PopIn::OnEnable() {
    // Read once only, since during a tween the transform holds a shrunken scale that would
    // otherwise become the new rest size.
    if (!restKnown_) {
        rest_ = transform()->localScale();
        restKnown_ = true;
    }
    if (fade && !group_) {
        group_ = gameObject()->GetComponent<CanvasGroup>();
        if (!group_) group_ = gameObject()->AddComponent<CanvasGroup>();
    }
    Apply(0);
    // Unscaled time: a paused game (an advert) still shows its panels whole.
    tween_ = Tween::Value(gameObject(), 0, 1, seconds, [this](float t) { Apply(t); })
                 .SetEase(Ease::Linear)
                 .SetDelay(delay)
                 .SetUpdate(true);
}

void PopIn::OnDisable() {
    tween_.Kill();
    Apply(1);
}

void PopIn::Apply(float t) {
    // With fromScale 0.85, t = 0 gives 0.85; opacity is already full at t = 0.5.
    const float grow = fromScale + (1 - fromScale) * EaseCurve::Evaluate(Ease::OutBack, t);
    transform()->SetLocalScale(rest_ * grow);
    if (group_) group_->alpha = std::clamp(t * 2, 0.0f, 1.0f);
}
