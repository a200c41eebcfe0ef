/*
 * Keeps a layout controller on its scene's UiWorld list from enable to disable; without a scene
 * both do nothing.
 */
#include "platform/ui/UiLayoutController.h"

#include "platform/ui/UiWorld.h"

void UiLayoutController::OnEnable() {
    if (UiWorld* w = UiWorld::Of(gameObject())) UiWorld::Join(w->layoutControllers, this);
}

void UiLayoutController::OnDisable() {
    if (UiWorld* w = UiWorld::Of(gameObject())) UiWorld::Leave(w->layoutControllers, this);
}
