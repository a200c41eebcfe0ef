#pragma once
#include <memory>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"

class AudioDevice;
class AudioSource;
class Engine;
class HapticDevice;

// The engine's sound and vibration services. Installed in every engine: a windowed
// engine gets the SDL_mixer device and SDL rumble, a headless one neither.
// Each frame it moves the playing sources on by the frame's real (unscaled) time, so
// one-shots end when their clip would, with or without a sound card.
class AudioModule final : public EngineModule {
public:
    // `haptics` may be null: vibrations are counted, nothing shakes.
    AudioModule(Engine& engine, std::unique_ptr<HapticDevice> haptics);
    ~AudioModule() override;

    // The module of the current engine; null when there is no engine.
    static AudioModule* Current();

    // Null when the engine's audio backend plays nothing.
    AudioDevice* device() const;
    // A source that started playing; dropped again once it stops or is destroyed.
    void Track(AudioSource* source);
    int playingCount() const;

    void Vibrate();
    int vibrationCount() const { return vibrations_; }

    void OnFrameEnd(Engine& engine) override;
    void OnApplicationPause(bool paused) override;

private:
    Engine& engine_;
    std::vector<Ref<AudioSource>> playing_;
    std::unique_ptr<HapticDevice> haptics_;
    int vibrations_ = 0;
    bool paused_ = false;
};
