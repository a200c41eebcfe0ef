/*
 * Finds the UI state of the current scene or of an object's scene; null when there is no scene.
 */
#include "platform/ui/UiWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

UiWorld* UiWorld::Current() {
    Engine* e = Engine::Current();
    if (!e || !e->hasScene()) return nullptr;
    return &e->scene().State<UiWorld>();
}

UiWorld* UiWorld::Of(const GameObject* go) {
    if (!go || !go->scene()) return nullptr;
    return &go->scene()->State<UiWorld>();
}
