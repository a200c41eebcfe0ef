#pragma once
#include <memory>

#include "platform/core/Backends.h"

class AudioClip;

// A sound device that really plays voices. Sources keep their own state (playing,
// volume, position); the device only follows their orders, so the engine's null audio
// backend, which is no AudioDevice, leaves every source reading exactly the same.
class AudioDevice : public AudioBackend {
public:
    // Starts the clip on a free voice; returns the voice id, or -1 when it cannot play.
    virtual int StartVoice(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void SetVoiceVolume(int voice, float volume) = 0;
    // Stopping a voice that already ended (or was reused) does nothing.
    virtual void StopVoice(int voice) = 0;
    // Decodes the clip ahead of its first play (called when a source gets a clip).
    virtual void Prepare(const AudioClip&) {}
};

// The SDL_mixer device: 44.1 kHz stereo, as many voices as are needed. Null (and one
// log line) when there is no sound device.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice();
