/*
 * Renders one note or drum hit per call into its own buffer, sample by sample. Pitched voices run
 * oscillators or sine phases through an envelope, mostly with a low-pass filter between; drums
 * shape noise or a swept sine with exponential decay. Oscillators and filters are locals that
 * carry state from one sample to the next, so each loop must run in order. Held voices last for
 * seconds plus release, the point where Adsr reaches zero, while struck ones end in Fade.
 */
#include "tools/soundgen/Instruments.h"

#include <cmath>

namespace soundgen {

namespace {
constexpr float kTwoPi = 6.28318530717958647f;

float Time(int i) { return static_cast<float>(i) / kSampleRate; }
}  // namespace

// The length follows tau: after five time constants the main partial is down to about 0.7 percent,
// and Fade removes the rest. A tau of 0.3 gives 1.51 s, or 66591 samples.
Buffer Bell(float hz, float tau) {
  // Struck-bar partials: the inharmonic ones fade first, leaving a clear tone.
  Buffer out(static_cast<size_t>(Samples(tau * 5.0f + 0.01f)));
  // Each partial needs its own Osc, because a Sine call advances the phase of the object it is
  // called on.
  Osc p1, p2, p3, p4;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(static_cast<int>(i));
    out[i] = p1.Sine(hz) * Decay(t, tau) + 0.45f * p2.Sine(hz * 2.76f) * Decay(t, tau * 0.35f) +
             0.25f * p3.Sine(hz * 5.40f) * Decay(t, tau * 0.18f) + 0.15f * p4.Sine(hz * 2.0f) * Decay(t, tau * 0.6f);
  }
  Fade(out, 0.001f, 0.01f);
  return out;
}

Buffer EPiano(float hz, float seconds) {
  // Two-operator FM: the bright attack mellows as the modulation index decays.
  float release = 0.35f;
  Buffer out(static_cast<size_t>(Samples(seconds + release)));
  double carrier = 0.0, modulator = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(static_cast<int>(i));
    // The index falls from 1.8 at the attack towards 0.2, so a trace of overtones stays in a long
    // note.
    float index = 1.6f * Decay(t, 0.25f) + 0.2f;
    float mod = std::sin(static_cast<float>(modulator) * kTwoPi) * index;
    float v = std::sin(static_cast<float>(carrier) * kTwoPi + mod);
    carrier += hz / kSampleRate;
    modulator += hz / kSampleRate;
    // Phases count in cycles and wrap at 1, so the cast to float stays precise in long notes.
    carrier -= std::floor(carrier);
    modulator -= std::floor(modulator);
    out[i] = v * Adsr(t, 0.004f, 0.8f, 0.45f, release, seconds) * (0.6f + 0.4f * Decay(t, 0.5f));
  }
  return out;
}

Buffer Pluck(float hz, float seconds) {
  float release = 0.12f;
  Buffer out(static_cast<size_t>(Samples(seconds + release)));
  // The second oscillator starts part-way through its cycle, so its edges don't line up with the
  // first at the attack.
  Osc a, b(0.37);
  Biquad lp;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(static_cast<int>(i));
    // Only the coefficients change here; the filter keeps its past samples, so the cutoff can
    // sweep without a restart.
    lp.SetLowPass(500.0f + 3500.0f * Decay(t, 0.08f), 1.2f);
    float v = 0.6f * a.Saw(hz) + 0.4f * b.Square(hz * 1.003f, 0.3f);
    out[i] = lp.Process(v) * Adsr(t, 0.003f, 0.25f, 0.3f, release, seconds);
  }
  return out;
}

Buffer Brass(float hz, float seconds) {
  float release = 0.18f;
  Buffer out(static_cast<size_t>(Samples(seconds + release)));
  Osc a, b(0.21), vib;
  Biquad lp;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(static_cast<int>(i));
    // Brass "blat": the filter opens fast, then settles; vibrato comes in late.
    float cutoff = 900.0f + 2600.0f * (1.0f - Decay(t, 0.03f)) * (0.55f + 0.45f * Decay(t, 0.15f));
    // Cutoff starts at 900 Hz and settles near 2330 Hz, since 0.55 of the 2600 Hz sweep remains
    // once both decays have died away.
    lp.SetLowPass(cutoff, 1.0f);
    float depth = t > 0.25f ? 0.006f : 0.0f;
    float f = hz * (1.0f + depth * vib.Sine(5.5f));
    float v = 0.5f * a.Saw(f) + 0.5f * b.Saw(f * 1.004f);
    out[i] = lp.Process(v) * Adsr(t, 0.025f, 0.1f, 0.8f, release, seconds);
  }
  return out;
}

Buffer Pad(float hz, float seconds) {
  float release = 0.6f;
  Buffer out(static_cast<size_t>(Samples(seconds + release)));
  Osc a, b(0.31), c(0.67);
  Biquad lp = Biquad::LowPass(1300.0f, 0.6f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(static_cast<int>(i));
    float v = a.Saw(hz * 0.996f) + b.Saw(hz) + c.Saw(hz * 1.004f);
    out[i] = lp.Process(v / 3.0f) * Adsr(t, 0.35f, 0.3f, 0.8f, release, seconds);
  }
  return out;
}

Buffer Bass(float hz, float seconds) {
  float release = 0.05f;
  Buffer out(static_cast<size_t>(Samples(seconds + release)));
  Osc saw, sub;
  Biquad lp;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(static_cast<int>(i));
    lp.SetLowPass(220.0f + 1100.0f * Decay(t, 0.07f), 1.1f);
    float v = 0.55f * saw.Saw(hz) + 0.6f * sub.Sine(hz);
    out[i] = lp.Process(v) * Adsr(t, 0.004f, 0.15f, 0.75f, release, seconds);
  }
  return out;
}

Buffer Lead(float hz, float seconds) {
  float release = 0.15f;
  Buffer out(static_cast<size_t>(Samples(seconds + release)));
  Osc a, b(0.5), vib;
  Biquad lp = Biquad::LowPass(3200.0f, 0.9f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(static_cast<int>(i));
    // Vibrato depth grows from zero at 0.18 s to 0.8 percent at 0.43 s; at 0.305 s it is half of
    // that.
    float depth = t > 0.18f ? 0.008f * std::fmin(1.0f, (t - 0.18f) * 4.0f) : 0.0f;
    float f = hz * (1.0f + depth * vib.Sine(6.0f));
    float v = 0.55f * a.Square(f, 0.35f) + 0.45f * b.Saw(f * 1.005f);
    out[i] = lp.Process(v) * Adsr(t, 0.01f, 0.2f, 0.7f, release, seconds);
  }
  return out;
}

Buffer Kick() {
  Buffer out(static_cast<size_t>(Samples(0.38)));
  Osc body;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(static_cast<int>(i));
    float f = 46.0f + 120.0f * Decay(t, 0.028f);
    float v = body.Sine(f) * Decay(t, 0.22f);
    out[i] = std::tanh(1.6f * v);
  }
  // The decay envelope is still at about 18 percent when the buffer ends, so without this ramp the
  // cut would click.
  Fade(out, 0.0005f, 0.03f);
  return out;
}

Buffer Snare(uint32_t seed) {
  Buffer out(static_cast<size_t>(Samples(0.26)));
  Noise noise(seed);
  Osc tone;
  Biquad bp = Biquad::BandPass(2200.0f, 0.7f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(static_cast<int>(i));
    out[i] = 0.8f * bp.Process(noise.Next()) * Decay(t, 0.075f) + 0.5f * tone.Sine(185.0f) * Decay(t, 0.045f);
  }
  Fade(out, 0.0005f, 0.03f);
  return out;
}

Buffer HiHat(bool open, uint32_t seed) {
  Buffer out(static_cast<size_t>(Samples(open ? 0.35 : 0.08)));
  Noise noise(seed);
  Biquad hp = Biquad::HighPass(7500.0f, 0.8f);
  float tau = open ? 0.11f : 0.018f;
  for (size_t i = 0; i < out.size(); ++i) out[i] = hp.Process(noise.Next()) * Decay(Time(static_cast<int>(i)), tau);
  Fade(out, 0.0005f, 0.01f);
  return out;
}

Buffer Cymbal(uint32_t seed) {
  Buffer out(static_cast<size_t>(Samples(1.6)));
  Noise noise(seed);
  Biquad hp = Biquad::HighPass(4500.0f, 0.7f);
  for (size_t i = 0; i < out.size(); ++i) out[i] = hp.Process(noise.Next()) * Decay(Time(static_cast<int>(i)), 0.45f);
  Fade(out, 0.001f, 0.1f);
  return out;
}

}  // namespace soundgen
