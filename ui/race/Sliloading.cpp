/*
 * Swaps the loading panel for the ready and game panels. The animation event and a timer armed at
 * each showing both end in AnimLoadingCall, so the swap has one path whichever comes first.
 */
#include "ui/race/Sliloading.h"

#include "platform/anim/AnimationEventHandlers.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "ui/race/UIManager.h"

REGISTER_COMPONENT(Sliloading, "Sliloading") { r.Field("fallbackSeconds", &Sliloading::fallbackSeconds); }
REGISTER_ANIMATION_EVENT(Sliloading, AnimLoadingCall);

void Sliloading::Start() {
    if (GameObject* canvas = GameObject::Find("Canvas")) uIManager = canvas->GetComponent<UIManager>();
}

void Sliloading::OnEnable() { Invoke(&Sliloading::FallbackLoadingCall, fallbackSeconds); }

// A timer left running could otherwise force the swap after the object was hidden.
void Sliloading::OnDisable() { CancelInvoke(&Sliloading::FallbackLoadingCall); }

void Sliloading::FallbackLoadingCall() {
    Debug::LogError("Sliloading: the loading animation never called AnimLoadingCall; the race starts anyway");
    AnimLoadingCall();
}

void Sliloading::AnimLoadingCall() {
    // Stops the pending timer, which would otherwise log an error and repeat the swap.
    CancelInvoke(&Sliloading::FallbackLoadingCall);
    // The event can come before Start when the animation is already under way.
    if (!uIManager) Start();
    UIManager* ui = uIManager.get();
    if (!ui) return;
    if (GameObject* ready = ui->panelReady.get()) ready->SetActive(true);
    if (GameObject* game = ui->panelGame.get()) game->SetActive(true);
    if (GameObject* loading = ui->panelLoading.get()) loading->SetActive(false);
}
