#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// Switches one scene sound on (under the sound switch) or off; bound to scene controls.
class AudioPlay : public Behaviour {
public:
    Ref<AudioSource> audioSource;

    // Enables the source, which starts it when it plays on enable.
    void Play();
    // Disables the source whatever the sound switch says.
    void Stop();
};
