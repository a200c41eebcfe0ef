#pragma once

#include <cstdint>

#include "tools/soundgen/Synth.h"

// Voices shared by the effects and the music. `seconds` is how long the note is
// held; the returned buffer also holds its release tail.
namespace soundgen {

Buffer Bell(float hz, float tau);
Buffer EPiano(float hz, float seconds);
Buffer Pluck(float hz, float seconds);
Buffer Brass(float hz, float seconds);
Buffer Pad(float hz, float seconds);
Buffer Bass(float hz, float seconds);
Buffer Lead(float hz, float seconds);
Buffer Kick();
Buffer Snare(uint32_t seed);
Buffer HiHat(bool open, uint32_t seed);
Buffer Cymbal(uint32_t seed);

}  // namespace soundgen
