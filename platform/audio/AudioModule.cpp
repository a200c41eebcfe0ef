/*
 * Keeps the list of sources that have started playing and moves them on at the end of each
 * unpaused frame, so a one-shot ends by the frame clock, not by the sound card. A source enters
 * the list through Track when it plays; OnFrameEnd advances the list, then drops whatever has
 * stopped or been destroyed. Callers reach the module, and through it the sound device, by way of
 * the current engine.
 */
#include "platform/audio/AudioModule.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/HapticDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"

namespace {

// Clips load by the same path as templates ("Audio/gold"), told apart by type.
void RegisterClipLoader() {
    // The flag is static because each new AudioModule comes through here, while the loader is
    // registered once per process.
    static bool done = false;
    if (done) return;
    done = true;
    Resources::RegisterLoader<AudioClip>({".wav"}, [](const std::string& file, const std::string&) {
        return std::unique_ptr<Asset>(AudioClip::LoadWav(file));
    });
}

}  // namespace

AudioModule::AudioModule(Engine& engine, std::unique_ptr<HapticDevice> haptics)
    : engine_(engine), haptics_(std::move(haptics)) {
    RegisterClipLoader();
}

AudioModule::~AudioModule() = default;

AudioModule* AudioModule::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetModule<AudioModule>() : nullptr;
}

AudioDevice* AudioModule::device() const { return dynamic_cast<AudioDevice*>(&engine_.audio()); }

void AudioModule::Track(AudioSource* source) {
    // A restarted source may still be listed. A second entry would advance it twice a frame,
    // ending a 1 s clip after 0.5 s.
    for (const Ref<AudioSource>& s : playing_)
        if (s.get() == source) return;
    playing_.emplace_back(source);
}

int AudioModule::playingCount() const {
    return static_cast<int>(std::count_if(playing_.begin(), playing_.end(),
                                          [](const Ref<AudioSource>& s) { return s && s->isPlaying(); }));
}

void AudioModule::OnFrameEnd(Engine& engine) {
    if (!paused_) {
        float dt = engine.clock().unscaledDeltaTime;
        for (const Ref<AudioSource>& s : playing_)
            if (AudioSource* source = s.get()) source->Advance(dt);
    }
    // Runs while paused too, so sources stopped or destroyed during a pause still leave the list.
    std::erase_if(playing_, [](const Ref<AudioSource>& s) { return !s || !s->isPlaying(); });
}

// The engine pauses the device itself; positions hold still meanwhile.
void AudioModule::OnApplicationPause(bool paused) { paused_ = paused; }

void AudioModule::Vibrate() {
    ++vibrations_;
    if (haptics_) haptics_->Pulse();
}
