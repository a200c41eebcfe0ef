/*
 * Ticks the scene's AnimationSystem, if it has one, with the frame's time; particles take part
 * only when Engine::FramesDrawn() is true.
 */
#include "platform/anim/AnimationModule.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

void AnimationModule::OnAfterLateUpdate(Scene& scene) {
    if (AnimationSystem* s = scene.FindState<AnimationSystem>()) {
        s->Tick(Time::deltaTime(), Engine::FramesDrawn());
    }
}
