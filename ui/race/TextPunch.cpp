/*
 * Polls the Text on its own object each frame and, when the string differs from the last one seen,
 * restarts a scale tween from the enlarged size back to the stored rest scale.
 */
#include "ui/race/TextPunch.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"

REGISTER_COMPONENT(TextPunch, "TextPunch") {
    r.Field("punch", &TextPunch::punch).Field("seconds", &TextPunch::seconds);
}

void TextPunch::OnEnable() {
    // Captured on the first enable only, so the rest size stays fixed across later enables.
    if (!restKnown_) {
        rest_ = transform()->localScale();
        restKnown_ = true;
    }
    last_.clear();
}

void TextPunch::Update() {
    const Text* text = gameObject()->GetComponent<Text>();
    if (!text || text->text == last_) return;
    last_ = text->text;
    Tween::Kill(transform());
    transform()->SetLocalScale(rest_ * punch);
    Tween::Scale(transform(), rest_, seconds).SetEase(Ease::OutQuad).SetUpdate(true);
}

void TextPunch::OnDisable() {
    Tween::Kill(transform());
    transform()->SetLocalScale(rest_);
}
