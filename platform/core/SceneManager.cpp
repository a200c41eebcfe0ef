/*
 * Passes calls to the current engine; without one, load requests are dropped, but GetActiveScene
 * requires one.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

void SceneManager::LoadScene(int buildIndex) {
    if (Engine* e = Engine::Current()) e->RequestScene(buildIndex);
}

Scene& SceneManager::GetActiveScene() { return Engine::Current()->scene(); }
