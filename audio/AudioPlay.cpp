/*
 * Switches a linked sound source by enabling or disabling it; without a source, both calls do
 * nothing.
 */
#include "audio/AudioPlay.h"

#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(AudioPlay, "AudioPlay") { r.Field("audioSource", &AudioPlay::audioSource); }

void AudioPlay::Play() {
    if (DataManager::Instance().noMute && audioSource) audioSource->SetEnabled(true);
}

void AudioPlay::Stop() {
    if (audioSource) audioSource->SetEnabled(false);
}
