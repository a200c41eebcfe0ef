/*
 * Composes two looping tracks from note tables and per-bar patterns. Each track renders its notes
 * with the instrument voices and places them through Loop::Put on four buses: drums, bass, harmony
 * and melody. Master then sums the buses, adds reverb and filters the result. All buses come from
 * the same Loop and so share one length, which the wrapping mixes need to keep the parts aligned.
 */
#include "tools/soundgen/Music.h"

#include <array>
#include <cmath>

#include "tools/soundgen/Instruments.h"

namespace soundgen {

namespace {

// Start and length are in beats, pitch is a MIDI note number. In the bass line, {1.5f, 0.45f,
// c.root} starts half a beat after beat one of the count from zero and is held for just under half
// a beat.
struct Note {
  float beat, beats, midi;
};

// Loop buses: notes land on beat positions and wrap around the end.
class Loop {
public:
  // Integer division sets the beat grid: 100 BPM gives 26460 samples per beat and 140 BPM gives
  // 18900. Eight bars of four beats are then 846720 and 604800 samples. A tempo that doesn't
  // divide evenly would run slightly fast.
  Loop(int bpm, int bars) : beat_(kSampleRate * 60 / bpm), length_(beat_ * 4 * bars) {}

  float Seconds(float beats) const { return beats * static_cast<float>(beat_) / kSampleRate; }
  Buffer Bus() const { return Buffer(static_cast<size_t>(length_), 0.0f); }
  // Rounds to the nearest sample, so beat 2.5 at 100 BPM lands on 66150. A release tail that
  // passes the end is added to the start of the bus.
  void Put(Buffer& bus, const Buffer& sound, float beat, float gain) const {
    Mix(bus, sound, static_cast<int>(std::lround(beat * beat_)), gain, true);
  }

private:
  int beat_;    // samples per beat; both tempos divide the sample rate exactly
  int length_;  // samples
};

struct Chord {
  float root;                 // bass note
  std::array<float, 3> tones;  // pad voicing
};

// Only harmony and melody feed the reverb; drums and bass stay dry. The high-pass runs last, on
// the full sum, and goes through ProcessLoop so that its state carries across the loop point.
Buffer Master(const Loop& loop, Buffer drums, Buffer bass, Buffer harmony, Buffer melody, float reverbSend) {
  Buffer space = loop.Bus();
  Mix(space, harmony, 0, 1.0f, true);
  Mix(space, melody, 0, 1.0f, true);
  Buffer wet = Reverb(space, 0.04f, 1.6f, true);
  Buffer out = loop.Bus();
  for (const Buffer* bus : {&drums, &bass, &harmony, &melody}) Mix(out, *bus, 0, 1.0f, true);
  Mix(out, wet, 0, reverbSend, true);
  Biquad rumble = Biquad::HighPass(30.0f);
  ProcessLoop(out, [&](float s) { return rumble.Process(s); });
  return out;
}

}  // namespace

Buffer MenuMusic() {
  Loop loop(100, 8);
  const std::array<Chord, 4> chords = {{{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}}};
  Buffer drums = loop.Bus(), bass = loop.Bus(), harmony = loop.Bus(), melody = loop.Bus();
  for (int bar = 0; bar < 8; ++bar) {
    const Chord& c = chords[static_cast<size_t>(bar % 4)];
    float b0 = static_cast<float>(bar * 4);
    // A pad lasts 2.28 s plus a 0.6 s release, longer than the 2.4 s bar, so chords overlap and
    // the last one rings into bar one.
    for (float tone : c.tones) loop.Put(harmony, Pad(MidiToHz(tone), loop.Seconds(3.8f)), b0, 0.16f);
    // Bass: root, push on the "and" of two, fifth, root.
    const Note line[] = {{0, 1.4f, c.root}, {1.5f, 0.45f, c.root}, {2, 0.9f, c.root + 7}, {3, 0.9f, c.root + 12}};
    for (const Note& n : line) loop.Put(bass, Bass(MidiToHz(n.midi), loop.Seconds(n.beats)), b0 + n.beat, 0.42f);
    // Soft arpeggio in eighths.
    const std::array<int, 8> arp = {0, 1, 2, 1, 0, 2, 1, 2};
    for (size_t k = 0; k < arp.size(); ++k) {
      float midi = c.tones[static_cast<size_t>(arp[k])] + 12.0f;
      loop.Put(harmony, Pluck(MidiToHz(midi), loop.Seconds(0.4f)), b0 + 0.5f * k, 0.09f);
    }
    loop.Put(drums, Kick(), b0, 0.55f);
    loop.Put(drums, Kick(), b0 + 2.5f, 0.4f);
    // Adding the bar number to the seed gives each hit different noise, while repeated builds
    // still get the same samples.
    loop.Put(drums, Snare(0x5A1 + bar), b0 + 1, 0.22f);
    loop.Put(drums, Snare(0x5B2 + bar), b0 + 3, 0.22f);
    for (int k = 0; k < 8; ++k)
      loop.Put(drums, HiHat(false, 0x4A7 + bar * 8 + k), b0 + 0.5f * k, k % 2 ? 0.12f : 0.07f);
  }
  const Note tune[] = {{0, 1, 76},  {1, 1, 79},  {2, 0.5f, 76}, {2.5f, 0.5f, 74}, {3, 1, 72},  {4, 1, 72},
                       {5, 1, 76},  {6, 1.5f, 81}, {7.5f, 0.5f, 79}, {8, 1, 77},  {9, 1, 81},  {10, 1, 84},
                       {11, 1, 81}, {12, 1.5f, 79}, {13.5f, 0.5f, 77}, {14, 1, 76}, {15, 1, 74}, {16, 1, 76},
                       {17, 1, 79}, {18, 1, 84}, {19, 0.5f, 83}, {19.5f, 0.5f, 81}, {20, 1, 81}, {21, 1, 79},
                       {22, 2, 76}, {24, 1, 77}, {25, 1, 76}, {26, 1, 74}, {27, 1, 72},  {28, 1, 74},
                       {29, 1, 71}, {30, 2, 67}};
  // Tune beats count from the start of the loop, not the bar. Holding 90 percent of the written
  // length separates the notes, with the release filling the gap.
  for (const Note& n : tune) loop.Put(melody, EPiano(MidiToHz(n.midi), loop.Seconds(n.beats * 0.9f)), n.beat, 0.3f);
  Buffer out = Master(loop, drums, bass, harmony, melody, 0.3f);
  return out;
}

Buffer RaceMusic() {
  Loop loop(140, 8);
  const std::array<Chord, 4> chords = {{{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}}};
  Buffer drums = loop.Bus(), bass = loop.Bus(), harmony = loop.Bus(), melody = loop.Bus();
  for (int bar = 0; bar < 8; ++bar) {
    const Chord& c = chords[static_cast<size_t>(bar % 4)];
    float b0 = static_cast<float>(bar * 4);
    // Driving eighth-note bass with octave jumps.
    for (int k = 0; k < 8; ++k) {
      // Steps 3 and 7 of the eight jump up an octave.
      float midi = c.root + (k % 4 == 3 ? 12.0f : 0.0f);
      loop.Put(bass, Bass(MidiToHz(midi), loop.Seconds(0.42f)), b0 + 0.5f * k, 0.4f);
    }
    // Short chord stabs on one and the "and" of two.
    for (float at : {0.0f, 1.5f})
      for (float tone : c.tones) loop.Put(harmony, Brass(MidiToHz(tone), loop.Seconds(0.35f)), b0 + at, 0.09f);
    // Sixteenth arpeggio in the first half, long pads under the tune in the second.
    if (bar < 4) {
      const std::array<int, 8> arp = {0, 1, 2, 1, 2, 0, 1, 2};
      for (int k = 0; k < 16; ++k) {
        // The second half of the bar repeats the pattern an octave higher: in the first bar, k = 0
        // plays note 69 and k = 8 plays 81.
        float midi = c.tones[static_cast<size_t>(arp[static_cast<size_t>(k % 8)])] + 12.0f + (k >= 8 ? 12.0f : 0.0f);
        loop.Put(harmony, Pluck(MidiToHz(midi), loop.Seconds(0.2f)), b0 + 0.25f * k, 0.08f);
      }
    } else {
      for (float tone : c.tones) loop.Put(harmony, Pad(MidiToHz(tone), loop.Seconds(3.8f)), b0, 0.12f);
    }
    for (int k = 0; k < 4; ++k) loop.Put(drums, Kick(), b0 + k, 0.6f);
    loop.Put(drums, Snare(0x7A1 + bar), b0 + 1, 0.35f);
    loop.Put(drums, Snare(0x7B2 + bar), b0 + 3, 0.35f);
    // An extra quiet hit on the last sixteenth of every fourth bar leads back into the chord
    // cycle.
    if (bar % 4 == 3) loop.Put(drums, Snare(0x7C3 + bar), b0 + 3.75f, 0.2f);
    for (int k = 0; k < 16; ++k) {
      bool open = k % 4 == 2;
      loop.Put(drums, HiHat(open, 0x8A0 + bar * 16 + k), b0 + 0.25f * k, open ? 0.07f : (k % 2 ? 0.05f : 0.09f));
    }
  }
  loop.Put(drums, Cymbal(0xC1A5), 0, 0.18f);
  // The tune starts at beat 16, which is bar index 4, where the pads take over from the arpeggio.
  const Note tune[] = {{16, 1.5f, 81}, {17.5f, 0.5f, 84}, {18, 1, 83}, {19, 0.5f, 81}, {19.5f, 0.5f, 79},
                       {20, 1.5f, 81}, {21.5f, 0.5f, 77}, {22, 1, 76}, {23, 1, 72},     {24, 1, 76},
                       {25, 1, 79},    {26, 1.5f, 84},    {27.5f, 0.5f, 83}, {28, 1.5f, 86}, {29.5f, 0.5f, 84},
                       {30, 1, 83},    {31, 1, 79}};
  for (const Note& n : tune) loop.Put(melody, Lead(MidiToHz(n.midi), loop.Seconds(n.beats * 0.92f)), n.beat, 0.22f);
  return Master(loop, drums, bass, harmony, melody, 0.2f);
}

}  // namespace soundgen
