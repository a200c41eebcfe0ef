/*
 * Tracks pointer and selection events as three flags and shows the resulting state on a target
 * graphic. Each handler updates its flag and calls RefreshState, which derives the state afresh
 * through currentSelectionState and IsInteractable, so no state is stored that could go stale.
 * Enabling joins the UI world's list of selectables, and disabling leaves it and clears pointer
 * state, focus and tint.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiWorld.h"

template <>
void ComponentReflection<Selectable>::Describe(ComponentTypeBuilder<Selectable>& r) {
    r.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors)
        .Field("highlightedSprite", &Selectable::highlightedSprite)
        .Field("pressedSprite", &Selectable::pressedSprite)
        .Field("disabledSprite", &Selectable::disabledSprite)
        .Field("targetGraphic", &Selectable::targetGraphic);
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // Goes from this object upwards. A blocking group ends the search at once, and an enabled
    // group that ignores its parents ends it with success, so groups higher up no longer count.
    for (Transform* t = transform(); t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order sets the priority: disabled wins over everything, and a selected control keeps
    // that look while hovered. A press shows only while the pointer is inside, so sliding off
    // drops the pressed look and sliding back restores it.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    SelectionState s = currentSelectionState();
    if (transition == Transition::ColorTint) {
        Color c = s == SelectionState::Disabled      ? colors.disabledColor
                  : s == SelectionState::Pressed     ? colors.pressedColor
                  : s == SelectionState::Selected    ? colors.selectedColor
                  : s == SelectionState::Highlighted ? colors.highlightedColor
                                                     : colors.normalColor;
        float k = colors.colorMultiplier;
        g->SetStateTint({c.r * k, c.g * k, c.b * k, c.a * k});
    } else {
        // Clears a tint left from an earlier ColorTint transition.
        g->SetStateTint(Color::white());
    }
    if (transition == Transition::SpriteSwap) {
        if (auto* img = dynamic_cast<Image*>(g)) {
            // Selected has no sprite of its own and, like Normal, removes the override.
            img->overrideSprite = s == SelectionState::Disabled      ? disabledSprite
                                  : s == SelectionState::Pressed     ? pressedSprite
                                  : s == SelectionState::Highlighted ? highlightedSprite
                                                                     : nullptr;
        }
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    if (takesFocus()) EventSystem::SetSelectedGameObject(gameObject());
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a control disabled in mid-press does not stay
    // pressed.
    pointerDown_ = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState();
}

void Selectable::OnSelect() {
    selected_ = true;
    RefreshState();
}

void Selectable::OnDeselect() {
    selected_ = false;
    RefreshState();
}

void Selectable::Awake() {
    // A graphic assigned beforehand is kept.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (UiWorld* w = UiWorld::Of(gameObject())) UiWorld::Join(w->selectables, this);
    RefreshState();
}

void Selectable::OnDisable() {
    if (UiWorld* w = UiWorld::Of(gameObject())) UiWorld::Leave(w->selectables, this);
    // Otherwise a control disabled under the pointer would come back looking pressed or hovered,
    // even if the pointer had left meanwhile.
    pointerDown_ = pointerInside_ = false;
    if (EventSystem::currentSelectedGameObject() == gameObject()) EventSystem::SetSelectedGameObject(nullptr);
    if (Graphic* g = targetGraphic.get()) g->SetStateTint(Color::white());
}
