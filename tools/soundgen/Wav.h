#pragma once

#include <string>

#include "tools/soundgen/Synth.h"

namespace soundgen {

// Writes a mono 16-bit PCM WAV at kSampleRate; samples are clamped to [-1, 1].
// Returns false (and says why on stderr) when the file cannot be written.
bool WriteWav(const std::string& path, const Buffer& samples);

}  // namespace soundgen
