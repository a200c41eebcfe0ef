/*
 * Plays a clip by keeping its own clock and treating the device's voice as an optional extra. Play
 * resets the position, asks the device for a voice and registers with the AudioModule, which then
 * calls Advance each frame until the source stops. A voice_ of 0 or more is the device's id for
 * the sound, and -1 means there is none, so the source can count as playing without being heard.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"

REGISTER_COMPONENT(AudioSource, "AudioSource") {
    r.Property("clip", &AudioSource::clip, &AudioSource::SetClip)
        .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
        .Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::SetPlayOnAwake);
}

namespace {
AudioDevice* Device() {
    AudioModule* module = AudioModule::Current();
    return module ? module->device() : nullptr;
}
}  // namespace

AudioSource::~AudioSource() { ReleaseVoice(); }

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == clip_) return;
    // Stops before the swap, so the old clip's voice does not sound on under the new clip. Setting
    // the same clip again returns above and leaves playback alone.
    Stop();
    clip_ = clip;
    if (clip_)
        if (AudioDevice* device = Device()) device->Prepare(*clip_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_ >= 0)
        if (AudioDevice* device = Device()) device->SetVoiceVolume(voice_, volume_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::Log("AudioSource on \"" + name() + "\": cannot play while disabled or inactive");
        return;
    }
    if (!clip_) return;
    // A restart gives up the old voice first; otherwise its id would be overwritten and that sound
    // could no longer be stopped.
    ReleaseVoice();
    playing_ = true;
    looping_ = loop_;
    position_ = 0.0;
    // StartVoice may return -1. The source still counts as playing, and its position runs on in
    // silence.
    if (AudioDevice* device = Device()) voice_ = device->StartVoice(*clip_, volume_, loop_);
    if (AudioModule* module = AudioModule::Current()) module->Track(this);
}

void AudioSource::Stop() {
    ReleaseVoice();
    playing_ = false;
    position_ = 0.0;
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Advance(float seconds) {
    if (!playing_ || !clip_) return;
    position_ += seconds;
    const double length = clip_->length();
    const double slack = 1e-6;  // frame times are floats: 30 steps of 1/60 s make half a second
    if (position_ < length - slack) return;
    if (looping_ && length > slack) {
        // Keeps the overshoot, so loops do not drift: with a 0.5 s clip, 0.51 becomes 0.01. A
        // position just short of the end, such as 0.4999995, comes out slightly negative and is
        // set to 0 below.
        position_ = std::fmod(position_ + slack, length) - slack;
        if (position_ < 0.0) position_ = 0.0;
    } else {
        // The device ends its voice by itself at the same moment.
        playing_ = false;
        position_ = 0.0;
        voice_ = -1;
    }
}

void AudioSource::ReleaseVoice() {
    if (voice_ < 0) return;
    if (AudioDevice* device = Device()) device->StopVoice(voice_);
    voice_ = -1;
}
