#pragma once

#include <cstdint>
#include <vector>

// Small deterministic synthesis kit: everything is plain float maths and a seeded
// integer noise source, so the same build writes the same samples every time.
namespace soundgen {

constexpr int kSampleRate = 44100;

using Buffer = std::vector<float>;

inline int Samples(double seconds) { return static_cast<int>(seconds * kSampleRate + 0.5); }
float MidiToHz(float note);

// xorshift32: portable, unlike the standard distributions.
class Noise {
public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next();              // uniform in [-1, 1)
  float Range(float lo, float hi);

private:
  uint32_t state_;
};

// Phase-accumulating oscillator; saw and square are polyBLEP band-limited so high
// notes do not alias into hiss.
class Osc {
public:
  explicit Osc(double phase = 0.0) : phase_(phase) {}
  float Sine(float hz);
  float Saw(float hz);
  float Square(float hz, float width = 0.5f);
  float Triangle(float hz);

private:
  double Advance(float hz);
  double phase_;
};

// RBJ cookbook biquad, direct form I.
class Biquad {
public:
  static Biquad LowPass(float hz, float q = 0.7071f);
  static Biquad HighPass(float hz, float q = 0.7071f);
  static Biquad BandPass(float hz, float q);
  static Biquad HighShelf(float hz, float gainDb);
  float Process(float x);
  void SetLowPass(float hz, float q = 0.7071f);
  void SetBandPass(float hz, float q);

private:
  void Set(double b0, double b1, double b2, double a0, double a1, double a2);
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Envelopes, t in seconds.
float Adsr(float t, float attack, float decay, float sustain, float release, float length);
float Decay(float t, float tau);
float Smooth(float a, float b, float t);  // cosine blend from a (t=0) to b (t=1)

// Adds src into dst at sample offset; with wrap the buffer is a loop and the tail
// folds back onto the start, which is what makes loops seamless.
void Mix(Buffer& dst, const Buffer& src, int offset, float gain, bool wrap);

// Runs a stateful filter over a loop twice and keeps the second lap, so the filter
// state at the end of the loop matches its state at the start.
template <typename F>
void ProcessLoop(Buffer& buf, F&& process) {
  for (float s : buf) process(s);
  for (float& s : buf) s = process(s);
}

// Short ramps against clicks at the start and end of a one-shot.
void Fade(Buffer& buf, float inSeconds, float outSeconds);

// Feedback-delay reverb (four combs, two allpasses); wet only, for mixing.
Buffer Reverb(const Buffer& dry, float roomSeconds, float decay, bool loop);

// Loudness: K-weighted (BS.1770 style) RMS, the loudest 400 ms window, in dBFS.
float Loudness(const Buffer& buf);

// Scales to the target loudness, then limits peaks to the ceiling with a soft knee.
void Normalize(Buffer& buf, float targetDb, float ceiling = 0.89f);

}  // namespace soundgen
