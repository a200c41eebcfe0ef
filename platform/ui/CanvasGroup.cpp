/*
 * Registers the group's settings as named fields; the group does no work itself, as CanvasPass
 * reads it while visiting objects.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(CanvasGroup, "CanvasGroup") {
    r.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
