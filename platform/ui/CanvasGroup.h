#pragma once
#include "platform/core/Behaviour.h"

// Fades, disables or lets pointers through a whole panel at once.
class CanvasGroup final : public Behaviour {
public:
    float alpha = 1;
    // When false, selectables below do not react (they still block pointers).
    bool interactable = true;
    // When false, graphics below never catch pointers.
    bool blocksRaycasts = true;
    // When true, groups above this one do not apply below it.
    bool ignoreParentGroups = false;
};
