/*
 * Passes vibration requests to the current engine's AudioModule; without one they are dropped and
 * the count reads 0.
 */
#include "platform/audio/Handheld.h"

#include "platform/audio/AudioModule.h"

void Handheld::Vibrate() {
    if (AudioModule* module = AudioModule::Current()) module->Vibrate();
}

int Handheld::vibrationCount() {
    AudioModule* module = AudioModule::Current();
    return module ? module->vibrationCount() : 0;
}
