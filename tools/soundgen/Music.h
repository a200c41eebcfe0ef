#pragma once

#include "tools/soundgen/Synth.h"

// The two background loops. Every note is mixed into a circular buffer and every
// filter runs two laps, so the last sample leads into the first without a seam.
namespace soundgen {

Buffer MenuMusic();  // relaxed, 100 BPM, eight bars
Buffer RaceMusic();  // driving, 140 BPM, eight bars

}  // namespace soundgen
