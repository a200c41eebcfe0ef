#pragma once
#include <string_view>

#include "core/EventHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// The scene's sound desk: plays the named effects under the player's sound switch and
// vibrates under the vibration switch. Each effect is loaded on its first request from
// its "Audio/..." template and kept as a child of this object, so it goes with the scene.
class MusicControl : public Behaviour {
public:
    // The instance that woke last. A scene without one gets a stand-in (and one error
    // line), so a missing desk costs sound, not the game.
    static inline Ref<MusicControl> _instance;
    static MusicControl* Instance();
    // The click every button makes, through the current instance.
    static void PlayUiClick();

    AudioSource* brake();
    AudioSource* gold();
    AudioSource* crash();
    AudioSource* up();
    AudioSource* charge_use();
    AudioSource* open_car_box();
    AudioSource* stage_success();
    AudioSource* ui_click();
    AudioSource* shield_use();
    AudioSource* car_drive();
    AudioSource* get_coin();
    AudioSource* stage_fail();
    AudioSource* get_reward();
    AudioSource* barrier_hammer();
    AudioSource* near_miss();
    // Assigned in the scene; null when the scene has none.
    AudioSource* bgm_main() const { return _bgm_main.get(); }
    AudioSource* bgm_playing() const { return _bgm_playing.get(); }

    // From the beginning at full volume, when sound is on.
    void PlaySound(AudioSource* audioSource);
    // Stops and silences, when sound is on; with sound off a playing source plays on.
    void StopSound(AudioSource* audioSource);
    // One pulse, when vibration is on.
    void ZhenDongPlay();
    void UpdateMusic(EventPayload payload);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    Ref<AudioSource> _bgm_main;
    Ref<AudioSource> _bgm_playing;

private:
    AudioSource* Effect(Ref<AudioSource>& cache, std::string_view path);

    Ref<AudioSource> _brake, _gold, _crash, _up, _charge_use, _open_car_box, _stage_success, _ui_click,
        _shield_use, _car_drive, _get_coin, _stage_fail, _get_reward, _barrier_hammer, _near_miss;
};
