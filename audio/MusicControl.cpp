/*
 * Plays the scene's music and sound effects through one shared instance. Callers get it from
 * Instance(), ask it for an effect and hand that source to PlaySound or StopSound. Effects are
 * built on first use by Effect() and kept in one Ref each, while the two music sources are
 * registered fields. Start and OnDestroy add and remove the same event listener, so the two must
 * stay matched.
 */
#include "audio/MusicControl.h"

#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "platform/audio/Handheld.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"

REGISTER_COMPONENT(MusicControl, "MusicControl") {
    r.Field("_bgm_main", &MusicControl::_bgm_main).Field("_bgm_playing", &MusicControl::_bgm_playing);
}

// Null without an engine or a scene, so callers have to check. An instance created here has no
// music assigned; its Start then hands PlaySound a null, which is ignored.
MusicControl* MusicControl::Instance() {
    if (MusicControl* live = _instance.get()) return live;
    if (!Engine::HasCurrent() || !Engine::Current()->hasScene()) return nullptr;
    Debug::LogError("MusicControl: the scene has no MusicControl; sounds play from a stand-in");
    GameObject* standIn = GameObject::Create("MusicControl");
    if (!standIn) return nullptr;  // the scene is being torn down
    // Set here too: while a scene is being built, Awake comes later.
    _instance = standIn->AddComponent<MusicControl>();
    return _instance.get();
}

// cache is the caller's own member, filled through the reference. A failed load or a template
// without an AudioSource leaves it null, so the next request tries again and reports again.
AudioSource* MusicControl::Effect(Ref<AudioSource>& cache, std::string_view path) {
    if (AudioSource* cached = cache.get()) return cached;
    const Prefab* prefab = Resources::Load<Prefab>(path);
    if (!prefab) return nullptr;  // the loader has said which file is missing
    GameObject* instance = Object::Instantiate(prefab, transform());
    AudioSource* source = instance ? instance->GetComponent<AudioSource>() : nullptr;
    if (instance && !source) {
        Debug::LogError("MusicControl: the template " + std::string(path) + " has no AudioSource");
        Object::Destroy(instance);
    }
    cache = source;
    return source;
}

// The accessors below pair one cache with one path each; two effects sharing a cache would both
// give whichever was loaded first.
AudioSource* MusicControl::brake() { return Effect(_brake, "Audio/Brake_2"); }
AudioSource* MusicControl::gold() { return Effect(_gold, "Audio/gold"); }
AudioSource* MusicControl::crash() { return Effect(_crash, "Audio/crash"); }
AudioSource* MusicControl::up() { return Effect(_up, "Audio/up"); }
AudioSource* MusicControl::charge_use() { return Effect(_charge_use, "Audio/charge_use"); }
AudioSource* MusicControl::open_car_box() { return Effect(_open_car_box, "Audio/open_car_box"); }
AudioSource* MusicControl::stage_success() { return Effect(_stage_success, "Audio/stage_success"); }
AudioSource* MusicControl::ui_click() { return Effect(_ui_click, "Audio/ui_click"); }
AudioSource* MusicControl::shield_use() { return Effect(_shield_use, "Audio/shield_use"); }
AudioSource* MusicControl::car_drive() { return Effect(_car_drive, "Audio/car_drive"); }
AudioSource* MusicControl::get_coin() { return Effect(_get_coin, "Audio/get_coin"); }
AudioSource* MusicControl::stage_fail() { return Effect(_stage_fail, "Audio/stage_fail"); }
AudioSource* MusicControl::get_reward() { return Effect(_get_reward, "Audio/get_reward"); }
AudioSource* MusicControl::barrier_hammer() { return Effect(_barrier_hammer, "Audio/barrier_hammer"); }
AudioSource* MusicControl::near_miss() { return Effect(_near_miss, "Audio/near_miss"); }

// Accepts the null an accessor returns on failure. The volume is set each time because StopSound
// leaves it at 0: a stopped source started in another way would stay silent.
void MusicControl::PlaySound(AudioSource* audioSource) {
    if (!audioSource || !DataManager::Instance().noMute) return;
    audioSource->Play();
    audioSource->SetVolume(1.0f);
}

void MusicControl::StopSound(AudioSource* audioSource) {
    if (!audioSource || !DataManager::Instance().noMute) return;
    audioSource->Stop();
    audioSource->SetVolume(0.0f);
}

void MusicControl::ZhenDongPlay() {
    if (DataManager::Instance().zhenDongSwitch) Handheld::Vibrate();
}

void MusicControl::UpdateMusic(EventPayload) {}

void MusicControl::Awake() { _instance = this; }

void MusicControl::Start() {
    EventCenter::AddListener(EventTypeGame::UpdateMusic, this, &MusicControl::UpdateMusic);
    // The menu music starts with the scene, under the sound switch like every sound.
    PlaySound(bgm_main());
}

void MusicControl::OnDestroy() {
    EventCenter::RemoveListener(EventTypeGame::UpdateMusic, this, &MusicControl::UpdateMusic);
}

// With no instance to be had, the click is simply dropped.
void MusicControl::PlayUiClick() {
    if (MusicControl* music = Instance()) music->PlaySound(music->ui_click());
}
