/*
 * Synthesises sound effects from scratch, each function returning one finished Buffer of float
 * samples. Each starts from silence of a fixed length, fills it with per-sample loops over
 * oscillators, filtered noise and envelopes, with notes from the instrument functions mixed in at
 * their start times, or with both. All but the engine loop end with Fade; that one has to join its
 * own start and wraps round instead. Oscillators and filters carry state from sample to sample, so
 * each voice needs its own object, called once per sample in order. Noise generators get constant
 * seeds.
 */
#include "tools/soundgen/Effects.h"

#include <array>
#include <cmath>

#include "tools/soundgen/Instruments.h"

namespace soundgen {

namespace {
// Position in seconds; the envelopes and sweeps below are all written in terms of it.
float Time(size_t i) { return static_cast<float>(i) / kSampleRate; }
Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(Samples(seconds)), 0.0f); }
int At(double seconds) { return Samples(seconds); }

// Sum of decaying sine partials: the ring of struck metal.
void AddRing(Buffer& out, int offset, const float* hz, const float* tau, const float* gain, size_t count) {
  // The three arrays must hold at least `count` entries. Partials are added onto what is already
  // in the buffer, and time counts from `offset`, so each decay starts at the strike and rings
  // until the buffer ends.
  for (size_t p = 0; p < count; ++p) {
    Osc osc(0.13 * static_cast<double>(p));
    for (size_t i = static_cast<size_t>(offset); i < out.size(); ++i) {
      float t = Time(i - static_cast<size_t>(offset));
      out[i] += gain[p] * osc.Sine(hz[p]) * Decay(t, tau[p]);
    }
  }
}
}  // namespace

Buffer BrakeSqueal() {
  // Rubber stick-slip: a wavering high tone over road hiss, falling as the car slows.
  const float length = 1.1f;
  Buffer out = Silence(length);
  Noise noise(0xB4A4E);
  Osc tone, tone2, tone3, wobble;
  Biquad hiss = Biquad::BandPass(3200.0f, 1.1f), rumble = Biquad::LowPass(180.0f), flutterLp = Biquad::LowPass(35.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(i);
    // Noise below 35 Hz is a slow random wander. The filter leaves little of its level, so it is
    // scaled up before it bends the pitch and roughens the tone.
    float drift = flutterLp.Process(noise.Next()) * 6.0f;
    // Without the wobble and drift, the pitch falls in a straight line from 1850 Hz to 1590 Hz at
    // 1.1 s.
    float f = 1850.0f - 260.0f * (t / length) + 30.0f * wobble.Sine(7.0f) + 40.0f * drift;
    // Each harmonic has its own oscillator because each runs at its own rate and must keep its own
    // phase.
    float squeal = tone.Sine(f) + 0.35f * tone2.Sine(2.0f * f) + 0.12f * tone3.Sine(3.0f * f);
    float rough = 0.75f + 0.25f * std::fabs(drift);
    // The last two values add up to the length, 0.3 + 0.8 = 1.1 s, so the release ends together
    // with the buffer.
    float env = Adsr(t, 0.03f, 0.1f, 0.85f, 0.3f, length - 0.3f);
    out[i] = env * (0.55f * squeal * rough + 0.35f * hiss.Process(noise.Next()) +
                    0.3f * rumble.Process(noise.Next()));
  }
  Fade(out, 0.002f, 0.02f);
  return out;
}

Buffer CoinPickup() {
  // The two-note arcade blip, a fourth up.
  Buffer out = Silence(0.45);
  const std::array<float, 2> notes = {987.77f, 1318.51f};
  const std::array<float, 2> starts = {0.0f, 0.075f};
  for (size_t n = 0; n < notes.size(); ++n) {
    // New oscillators for each note, so that the second does not carry on from the first one's
    // phase.
    Osc a, b, c;
    size_t from = static_cast<size_t>(At(starts[n]));
    float tau = n == 0 ? 0.04f : 0.12f;
    for (size_t i = from; i < out.size(); ++i) {
      float t = Time(i - from);
      // The gate has reached zero by 0.08 s, so stopping here cuts nothing audible. The second
      // note starts at 0.075 s, when the ramp is halfway, and the two overlap for 5 ms.
      if (n == 0 && t > 0.08f) break;
      // The first note hands over to the second with a 10 ms ramp, not a cut.
      float gate = n == 0 ? Smooth(1.0f, 0.0f, (t - 0.07f) / 0.01f) : 1.0f;
      float f = notes[n];
      out[i] += (a.Sine(f) + 0.3f * b.Square(f, 0.5f) * Decay(t, 0.03f) + 0.2f * c.Sine(f * 2.76f) * Decay(t, 0.05f)) *
                Decay(t, tau) * gate;
    }
  }
  Fade(out, 0.001f, 0.02f);
  return out;
}

// Built in layers: a low thump and a burst of noise in the main loop, then the ringing metal, then
// the scattered ticks, each added on top of the last.
Buffer Crash() {
  const float length = 1.4f;
  Buffer out = Silence(length);
  Noise noise(0xC2A54);
  Osc thump;
  Biquad burst;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(i);
    // The pitch drops from 120 Hz towards 40 Hz within the first moments, which gives the blow its
    // weight.
    float low = thump.Sine(40.0f + 80.0f * Decay(t, 0.05f)) * Decay(t, 0.16f);
    // The cutoff is set anew for each sample, closing from 6700 Hz towards 700 Hz, so the noise
    // starts bright and turns dull.
    burst.SetLowPass(700.0f + 6000.0f * Decay(t, 0.12f), 0.8f);
    float crunch = burst.Process(noise.Next()) * Decay(t, 0.22f);
    // tanh keeps the thump within -1..1 however hard it is driven, and the overdrive adds
    // harmonics to it.
    out[i] = 0.9f * std::tanh(2.0f * low) + 0.8f * crunch;
  }
  // Bent panel: inharmonic partials, struck twice.
  const float hz[] = {417.0f, 1133.0f, 1712.0f, 2437.0f, 3371.0f};
  const float tau[] = {0.5f, 0.35f, 0.28f, 0.2f, 0.14f};
  const float gain[] = {0.22f, 0.18f, 0.14f, 0.1f, 0.08f};
  AddRing(out, 0, hz, tau, gain, 5);
  // The second strike uses the same pitches at about half the level.
  const float gain2[] = {0.1f, 0.09f, 0.07f, 0.05f, 0.04f};
  AddRing(out, At(0.13), hz, tau, gain2, 5);
  // Debris: short bright ticks that thin out.
  Noise scatter(0xDEB415);
  for (int k = 0; k < 26; ++k) {
    // The exponent above 1 crowds the ticks towards the start: the first comes at 0.12 s, the
    // middle one near 0.42 s and the last near 0.97 s, each up to 0.03 s later by chance. The last
    // still fits into the 1.4 s.
    float when = 0.12f + 0.9f * std::pow(static_cast<float>(k) / 26.0f, 1.6f) + scatter.Range(0.0f, 0.03f);
    float pitch = scatter.Range(1500.0f, 5000.0f);
    Buffer tick(static_cast<size_t>(Samples(0.02)));
    Biquad bp = Biquad::BandPass(pitch, 3.0f);
    for (size_t i = 0; i < tick.size(); ++i) tick[i] = bp.Process(scatter.Next()) * Decay(Time(i), 0.004f);
    // Dividing by 30 and not 26 leaves the last tick at 0.1 instead of fading it out altogether.
    Mix(out, tick, At(when), 0.6f * (1.0f - static_cast<float>(k) / 30.0f), false);
  }
  Fade(out, 0.0005f, 0.1f);
  return out;
}

Buffer Upgrade() {
  // Rising major arpeggio over an upward sweep: things just got better.
  Buffer out = Silence(1.0);
  const std::array<float, 5> notes = {72, 76, 79, 84, 88};
  for (size_t n = 0; n < notes.size(); ++n) {
    // Only the top note is held. It starts at 0.28 s and lasts until 0.73 s, which leaves room for
    // its tail.
    float hold = n + 1 == notes.size() ? 0.45f : 0.09f;
    Mix(out, Pluck(MidiToHz(notes[n]), hold), At(0.07 * n), 0.5f, false);
    Mix(out, Bell(MidiToHz(notes[n] + 12), 0.18f), At(0.07 * n), 0.25f, false);
  }
  Noise noise(0x0B6EAD);
  Biquad sweep;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(i);
    // The centre climbs from 600 Hz to 5600 Hz in 0.4 s and stays there; without the limit it
    // would go on rising to the end.
    sweep.SetBandPass(600.0f + 5000.0f * std::fmin(t / 0.4f, 1.0f), 2.0f);
    out[i] += 0.25f * sweep.Process(noise.Next()) * Adsr(t, 0.05f, 0.2f, 0.4f, 0.3f, 0.35f);
  }
  Fade(out, 0.001f, 0.05f);
  return out;
}

Buffer ChargeWhoosh() {
  // Afterburner: filtered noise rushing upward with a climbing jet tone.
  const float length = 1.6f;
  Buffer out = Silence(length);
  Noise noise(0xC4A26E);
  Osc jet, jet2;
  Biquad rush, tone = Biquad::LowPass(1400.0f, 1.2f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(i);
    // `rise` goes from 0 to 1 over the first 0.45 s and `fall` from 0 to 1 between 0.9 s and 1.6
    // s; between the two the sound holds.
    float rise = std::fmin(t / 0.45f, 1.0f);
    float fall = std::fmax(0.0f, (t - 0.9f) / 0.7f);
    // The noise moves from 350 Hz up to 4150 Hz and back to 2350 Hz. Squaring `rise` makes the
    // climb start slowly and then speed up.
    rush.SetBandPass(350.0f + 3800.0f * rise * rise - 1800.0f * fall, 1.6f);
    // The jet tone does not turn back with the noise: it goes from 90 Hz to 330 Hz and creeps on
    // to 370 Hz.
    float f = 90.0f + 240.0f * rise + 40.0f * fall;
    float v = 0.9f * rush.Process(noise.Next()) + 0.35f * tone.Process(jet.Saw(f) + jet2.Saw(f * 1.5f));
    out[i] = v * Adsr(t, 0.06f, 0.3f, 0.75f, 0.6f, length - 0.6f);
  }
  Fade(out, 0.002f, 0.03f);
  return out;
}

Buffer NearMissSwish() {
  // Something big rushing past the ear: air swelling and falling away with a Doppler drop.
  const float length = 0.5f;
  Buffer out = Silence(length);
  Noise noise(0x5E1155);
  Osc hum;
  Biquad rush, body = Biquad::LowPass(700.0f, 0.9f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(i);
    // Nearest at 0.12 s: the pitch falls from above to below as the part goes by.
    float past = std::tanh((t - 0.12f) / 0.05f);
    rush.SetBandPass(2600.0f - 1500.0f * past, 1.3f);
    float f = 240.0f - 110.0f * past;
    float v = rush.Process(noise.Next()) + 0.3f * body.Process(hum.Saw(f));
    // A bell curve with a narrow rising side and a wider falling one. Both sides are 1 at 0.12 s,
    // so changing the width there makes no jump.
    float swell = std::exp(-std::pow((t - 0.12f) / (t < 0.12f ? 0.06f : 0.14f), 2.0f));
    out[i] = v * swell;
  }
  Fade(out, 0.002f, 0.04f);
  return out;
}

Buffer CarBoxFanfare() {
  // "Ta-ta-ta-taaa, ta-TAAA" on brass, ending on a full C major chord and a cymbal.
  Buffer out = Silence(2.4);
  struct Note { float at, hold, midi; };
  const Note melody[] = {{0.00f, 0.11f, 67}, {0.14f, 0.11f, 67}, {0.28f, 0.11f, 67}, {0.42f, 0.32f, 72},
                         {0.80f, 0.13f, 67}, {0.97f, 1.05f, 72}};
  for (const Note& n : melody) {
    Mix(out, Brass(MidiToHz(n.midi), n.hold), At(n.at), 0.45f, false);
    // The same line an octave lower and quieter, for body.
    Mix(out, Brass(MidiToHz(n.midi - 12), n.hold), At(n.at), 0.25f, false);
  }
  // Together with the last melody note (72) and its lower octave (60), these make 60, 64, 67, 72
  // and 76. They share its 1.05 s hold and end with it at 2.02 s, which leaves the rest of the
  // buffer for the tail.
  for (float midi : {64.0f, 67.0f, 76.0f}) Mix(out, Brass(MidiToHz(midi), 1.05f), At(0.97), 0.28f, false);
  Mix(out, Cymbal(0xFA9FA2E), At(0.97), 0.35f, false);
  Mix(out, Kick(), At(0.97), 0.5f, false);
  Fade(out, 0.001f, 0.08f);
  return out;
}

Buffer StageSuccess() {
  // Quick bright run up to a held major chord.
  Buffer out = Silence(2.3);
  const std::array<float, 3> run = {72, 76, 79};
  for (size_t n = 0; n < run.size(); ++n) {
    Mix(out, EPiano(MidiToHz(run[n]), 0.11f), At(0.12 * n), 0.45f, false);
    Mix(out, Bell(MidiToHz(run[n] + 12), 0.2f), At(0.12 * n), 0.2f, false);
  }
  for (float midi : {72.0f, 76.0f, 79.0f, 84.0f}) Mix(out, EPiano(MidiToHz(midi), 1.2f), At(0.38), 0.32f, false);
  Mix(out, Pad(MidiToHz(60), 1.2f), At(0.38), 0.35f, false);
  Mix(out, Bell(MidiToHz(96), 0.5f), At(0.38), 0.15f, false);
  Mix(out, Cymbal(0x5ECCE55), At(0.38), 0.2f, false);
  // Taken once all notes are in, so that each gets its echo, and mixed in before the fade, so that
  // the reverb tail is faded too.
  Buffer wet = Reverb(out, 0.035f, 1.2f, false);
  Mix(out, wet, 0, 0.25f, false);
  Fade(out, 0.001f, 0.1f);
  return out;
}

Buffer StageFail() {
  // The sad trombone: four falling steps, the last one wobbling out.
  Buffer out = Silence(2.2);
  struct Note { float at, hold, midi; };
  const Note notes[] = {{0.0f, 0.3f, 67}, {0.36f, 0.3f, 66}, {0.72f, 0.3f, 65}, {1.08f, 0.85f, 64}};
  for (const Note& n : notes) {
    // Each note is shaped in a buffer of its own before mixing; filtering `out` instead would also
    // colour the notes already in it.
    Buffer voice = Brass(MidiToHz(n.midi - 12), n.hold);
    // A mute's "wah": a band-pass that opens over each note.
    Biquad wah;
    Osc wobble;
    for (size_t i = 0; i < voice.size(); ++i) {
      float t = Time(i);
      wah.SetBandPass(400.0f + 900.0f * std::fmin(t / 0.15f, 1.0f), 1.4f);
      // Only the last note is held longer than 0.5 s, so only that one wobbles, between half and
      // full level.
      float trem = n.hold > 0.5f && t > 0.2f ? 0.75f + 0.25f * wobble.Sine(6.0f) : 1.0f;
      voice[i] = wah.Process(voice[i]) * trem;
    }
    Mix(out, voice, At(n.at), 1.0f, false);
  }
  Fade(out, 0.001f, 0.1f);
  return out;
}

// Three very short layers: a high tone, a lower one that lasts twice as long, and a tick of bright
// noise that is gone first and marks the attack.
Buffer UiClick() {
  Buffer out = Silence(0.06);
  Noise noise(0xC11C);
  Osc hi, lo;
  Biquad hp = Biquad::HighPass(3000.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(i);
    out[i] = 0.6f * hi.Sine(2300.0f) * Decay(t, 0.006f) + 0.5f * lo.Sine(950.0f) * Decay(t, 0.012f) +
             0.4f * hp.Process(noise.Next()) * Decay(t, 0.0015f);
  }
  Fade(out, 0.0003f, 0.01f);
  return out;
}

Buffer ShieldHum() {
  // Energy field powering up: a swelling chorus hum with a glassy shimmer on top.
  const float length = 1.6f;
  Buffer out = Silence(length);
  Osc sweep, h1, h2, h3, s1, s2, trem;
  Biquad lp = Biquad::LowPass(1100.0f, 1.3f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(i);
    float rise = std::fmin(t / 0.3f, 1.0f);
    float bwoom = sweep.Sine(140.0f + 160.0f * rise) * Decay(t, 0.25f);
    // The slightly different pitches drift in and out of step 1 to 2.4 times a second, which makes
    // the hum swell. Dividing by 3 brings the sum back to the level of one voice.
    float hum = lp.Process(h1.Saw(219.0f) + h2.Saw(220.0f) + h3.Saw(221.4f)) / 3.0f;
    float shimmer = (s1.Sine(1760.0f) + 0.6f * s2.Sine(2640.0f)) * (0.5f + 0.5f * trem.Sine(11.0f));
    float env = Adsr(t, 0.08f, 0.3f, 0.75f, 0.6f, length - 0.6f);
    // The opening sweep has its own decay and stays outside the envelope, whose slow attack would
    // soften its start.
    out[i] = env * (0.5f * hum + 0.12f * shimmer * rise) + 0.6f * bwoom;
  }
  Fade(out, 0.002f, 0.05f);
  return out;
}

Buffer EngineLoop() {
  // Four-cylinder idle-to-cruise: 48 firings a second, one cylinder a touch weaker, so
  // the loop has the familiar burble. One second holds whole cycles of everything.
  Buffer out = Silence(1.0);
  const int firings = 48;
  // 48 firings are 12 whole rounds of the four cylinders, so the pattern carries on unbroken when
  // the loop repeats.
  const std::array<float, 4> cylinder = {1.0f, 0.82f, 0.93f, 0.78f};
  Noise noise(0xE4614E);
  for (int k = 0; k < firings; ++k) {
    Buffer pulse(static_cast<size_t>(Samples(0.03)));
    Osc body;
    float jitter = 1.0f + 0.06f * noise.Next();
    for (size_t i = 0; i < pulse.size(); ++i) {
      float t = Time(i);
      pulse[i] = (body.Sine(170.0f) + 0.5f * noise.Next()) * Decay(t, 0.005f);
    }
    // Each start is worked out from the beginning of the loop, so rounding errors do not pile up.
    // The last pulse starts at 0.979 s, lasts 0.03 s and runs past the end, so it is mixed with
    // wrapping and its tail lands on the start.
    Mix(out, pulse, static_cast<int>(std::lround(k * out.size() / static_cast<double>(firings))),
        cylinder[static_cast<size_t>(k) % cylinder.size()] * jitter, true);
  }
  Biquad body = Biquad::LowPass(850.0f, 1.4f), resonance = Biquad::BandPass(320.0f, 2.0f);
  // A filter starting from rest would leave the first samples unlike those that follow the last
  // ones, hence ProcessLoop in place of a plain pass.
  ProcessLoop(out, [&](float s) { return body.Process(s) + 0.6f * resonance.Process(s); });
  Buffer intake(out.size());
  for (float& s : intake) s = noise.Next();
  Biquad air = Biquad::LowPass(500.0f, 0.7f);
  ProcessLoop(intake, [&](float s) { return air.Process(s); });
  Osc whine, fundamental;
  for (size_t i = 0; i < out.size(); ++i) {
    // Both tones are whole numbers of hertz, so they end the second at the phase they began with.
    // 48 Hz is the firing rate and 1152 Hz is 24 times that.
    out[i] = std::tanh(1.5f * out[i]) + 0.25f * intake[i] + 0.02f * whine.Sine(1152.0f) +
             0.25f * fundamental.Sine(48.0f);
  }
  // Returned without a fade, which would be heard as a dip at each repeat.
  return out;
}

Buffer CoinArrival() {
  // A little cascade of coins landing on the pile.
  Buffer out = Silence(0.75);
  const std::array<float, 5> notes = {88, 91, 95, 93, 100};
  // The gaps widen from 55 ms to 80 ms, so the cascade slows down before the last note, which is
  // also longer and louder.
  const std::array<float, 5> starts = {0.0f, 0.055f, 0.12f, 0.19f, 0.27f};
  for (size_t n = 0; n < notes.size(); ++n)
    Mix(out, Bell(MidiToHz(notes[n]), n + 1 == notes.size() ? 0.16f : 0.09f), At(starts[n]),
        n + 1 == notes.size() ? 0.5f : 0.35f, false);
  Mix(out, HiHat(false, 0xC01), 0, 0.3f, false);
  Fade(out, 0.001f, 0.05f);
  return out;
}

Buffer Reward() {
  // Sparkling pentatonic run over a swelling chord: something good was given.
  Buffer out = Silence(1.8);
  const std::array<float, 7> run = {84, 86, 88, 91, 93, 96, 100};
  for (size_t n = 0; n < run.size(); ++n) Mix(out, Bell(MidiToHz(run[n]), 0.3f), At(0.055 * n), 0.3f, false);
  for (float midi : {60.0f, 64.0f, 67.0f, 72.0f}) Mix(out, Pad(MidiToHz(midi), 0.9f), 0, 0.3f, false);
  // Repeats the run's first note just after its last bell at 0.33 s, about where an eighth step
  // would fall.
  Mix(out, EPiano(MidiToHz(84), 0.6f), At(0.39), 0.3f, false);
  Buffer wet = Reverb(out, 0.04f, 1.5f, false);
  Mix(out, wet, 0, 0.3f, false);
  Fade(out, 0.001f, 0.15f);
  return out;
}

Buffer HammerThud() {
  // Heavy mallet into a post: a dropping low thump, a woody knock, a faint metal ring.
  Buffer out = Silence(0.7);
  Noise noise(0x4A3E4);
  Osc thump, w1, w2;
  Biquad knock = Biquad::BandPass(260.0f, 1.5f), floor = Biquad::LowPass(160.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = Time(i);
    // The thump drops from 93 Hz towards 38 Hz, lower than the one in Crash.
    float low = thump.Sine(38.0f + 55.0f * Decay(t, 0.04f)) * Decay(t, 0.13f);
    float wood = (w1.Sine(180.0f) + 0.6f * w2.Sine(410.0f)) * Decay(t, 0.045f);
    out[i] = std::tanh(2.2f * low) + 0.5f * wood + 0.9f * knock.Process(noise.Next()) * Decay(t, 0.03f) +
             0.4f * floor.Process(noise.Next()) * Decay(t, 0.18f);
  }
  const float hz[] = {630.0f, 1480.0f};
  const float tau[] = {0.15f, 0.09f};
  const float gain[] = {0.07f, 0.05f};
  // Added after the loop, so the ring does not pass through the tanh and stays a faint, clear
  // tone.
  AddRing(out, 0, hz, tau, gain, 2);
  Fade(out, 0.0005f, 0.08f);
  return out;
}

}  // namespace soundgen
