/*
 * Supplies the signal path from raw oscillators and noise, through filters and envelopes, to
 * mixing, reverb and final level. Generators and filters advance their own state by one sample per
 * call, so they must be called once per sample and in order. Envelopes are pure functions of time.
 * Buffer functions work on finished sounds, and Normalize relies on Loudness to choose its gain.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundgen {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Smooths the discontinuity of a naive saw or square edge (polyBLEP residual).
double PolyBlep(double t, double dt) {
  // Here t is the phase since the edge and dt the phase step per sample, so only samples within
  // one step of the edge change. At t = 0 the result is -1, which moves a saw from -1 to 0, the
  // middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

// Note 69 is 440 Hz and twelve notes double it, so 81 gives 880 Hz. Fractional notes work too.
float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float Noise::Next() {
  // The state must not be zero, or these shifts would return zero for ever; the constructor
  // replaces a zero seed.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the largest result stays just below 1.
  return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float Noise::Range(float lo, float hi) { return lo + (Next() * 0.5f + 0.5f) * (hi - lo); }

double Osc::Advance(float hz) {
  // Returns the phase before the step, so the first sample uses the starting phase. The phase
  // counts cycles and stays in [0, 1).
  double p = phase_;
  phase_ += hz / static_cast<double>(kSampleRate);
  phase_ -= std::floor(phase_);
  return p;
}

float Osc::Sine(float hz) { return static_cast<float>(std::sin(2.0 * kPi * Advance(hz))); }

float Osc::Saw(float hz) {
  double dt = hz / static_cast<double>(kSampleRate);
  double p = Advance(hz);
  return static_cast<float>(2.0 * p - 1.0 - PolyBlep(p, dt));
}

float Osc::Square(float hz, float width) {
  double dt = hz / static_cast<double>(kSampleRate);
  double p = Advance(hz);
  double v = p < width ? 1.0 : -1.0;
  v += PolyBlep(p, dt);
  // The falling edge sits at width, so q is the phase since that edge. With width 0.3 and p = 0.1,
  // q wraps from -0.2 to 0.8.
  double q = p - width;
  q -= std::floor(q);
  v -= PolyBlep(q, dt);
  return static_cast<float>(v);
}

float Osc::Triangle(float hz) {
  double p = Advance(hz);
  return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

// Dividing by a0 here saves a division per sample in Process. The sample history is left alone,
// which lets a cutoff move while sound is running.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = static_cast<float>(b0 / a0);
  b1_ = static_cast<float>(b1 / a0);
  b2_ = static_cast<float>(b2 / a0);
  a1_ = static_cast<float>(a1 / a0);
  a2_ = static_cast<float>(a2 / a0);
}

void Biquad::SetLowPass(float hz, float q) {
  // The clamp keeps a swept cutoff above zero and below half the sample rate, where the formula
  // holds.
  double w = 2.0 * kPi * std::clamp(hz, 10.0f, 20000.0f) / kSampleRate;
  double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
  Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetBandPass(float hz, float q) {
  double w = 2.0 * kPi * std::clamp(hz, 10.0f, 20000.0f) / kSampleRate;
  double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
  Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::LowPass(float hz, float q) {
  Biquad f;
  f.SetLowPass(hz, q);
  return f;
}

Biquad Biquad::HighPass(float hz, float q) {
  Biquad f;
  double w = 2.0 * kPi * hz / kSampleRate;
  double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
  // The three feed-forward terms sum to zero, so a constant offset is removed completely.
  f.Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  return f;
}

Biquad Biquad::BandPass(float hz, float q) {
  Biquad f;
  f.SetBandPass(hz, q);
  return f;
}

Biquad Biquad::HighShelf(float hz, float gainDb) {
  Biquad f;
  // This is the square root of the linear gain, as the shelf reaches a squared: 4 dB gives 1.259,
  // and 1.585 at the top.
  double a = std::pow(10.0, gainDb / 40.0);
  double w = 2.0 * kPi * hz / kSampleRate;
  double c = std::cos(w), alpha = std::sin(w) / 2.0 * std::sqrt(2.0);
  double sa = 2.0 * std::sqrt(a) * alpha;
  f.Set(a * ((a + 1) + (a - 1) * c + sa), -2 * a * ((a - 1) + (a + 1) * c), a * ((a + 1) + (a - 1) * c - sa),
        (a + 1) - (a - 1) * c + sa, 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - sa);
  return f;
}

float Biquad::Process(float x) {
  float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older sample must be overwritten first, or both slots would hold the newest value.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

float Adsr(float t, float attack, float decay, float sustain, float release, float length) {
  if (t < 0.0f) return 0.0f;
  float level;
  if (t < attack) level = t / attack;
  else if (t < attack + decay) level = 1.0f - (1.0f - sustain) * (t - attack) / decay;
  else level = sustain;
  if (t > length) {
    float r = (t - length) / release;
    if (r >= 1.0f) return 0.0f;
    // The release starts from the level reached at length, even inside the attack: a note held for
    // half its attack falls from 0.5. The inner call cannot recurse again, since t equals length
    // there. Halfway through the release, a quarter of that level is left.
    float atRelease = Adsr(length, attack, decay, sustain, release, length);
    return atRelease * (1.0f - r) * (1.0f - r);
  }
  return level;
}

float Decay(float t, float tau) { return t < 0.0f ? 0.0f : std::exp(-t / tau); }

float Smooth(float a, float b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float k = 0.5f - 0.5f * static_cast<float>(std::cos(kPi * t));
  return a + (b - a) * k;
}

void Mix(Buffer& dst, const Buffer& src, int offset, float gain, bool wrap) {
  int n = static_cast<int>(dst.size());
  if (n == 0) return;
  for (size_t i = 0; i < src.size(); ++i) {
    long idx = offset + static_cast<long>(i);
    if (wrap) {
      // The remainder can be negative in C++, hence the correction below. In a loop of 100, index
      // 102 becomes 2 and -3 becomes 97. A source longer than the loop folds over more than once.
      idx %= n;
      if (idx < 0) idx += n;
    } else if (idx < 0 || idx >= n) {
      continue;
    }
    dst[static_cast<size_t>(idx)] += src[i] * gain;
  }
}

void Fade(Buffer& buf, float inSeconds, float outSeconds) {
  // Ramps are cut to the buffer size; in a very short sound they overlap and both apply.
  size_t in = std::min(buf.size(), static_cast<size_t>(Samples(inSeconds)));
  size_t out = std::min(buf.size(), static_cast<size_t>(Samples(outSeconds)));
  for (size_t i = 0; i < in; ++i) buf[i] *= Smooth(0.0f, 1.0f, static_cast<float>(i) / in);
  for (size_t i = 0; i < out; ++i) buf[buf.size() - 1 - i] *= Smooth(0.0f, 1.0f, static_cast<float>(i) / out);
}

namespace {
class DelayLine {
public:
  // At least one slot is needed, because Read indexes the data and Write takes a remainder by its
  // size.
  explicit DelayLine(int length) : data_(static_cast<size_t>(std::max(1, length)), 0.0f) {}
  float Read() const { return data_[pos_]; }
  void Write(float v) {
    data_[pos_] = v;
    pos_ = (pos_ + 1) % data_.size();
  }

private:
  std::vector<float> data_;
  size_t pos_ = 0;
};

// Parallel combs build the echoes and the allpasses in series then blur them. Each line is read
// before it is written, as both use the same slot and the old value is the delayed one.
class ReverbState {
public:
  ReverbState(float room, float decay) {
    static constexpr std::array<float, 4> kComb = {1.000f, 1.249f, 1.384f, 1.471f};
    for (float c : kComb) {
      float seconds = room * c;
      combs_.emplace_back(Samples(seconds));
      // Sets the loss per trip so that the echo falls by 60 dB in decay seconds. A 0.04 s comb
      // with a decay of 1.6 s gets 0.841, and 40 trips leave a thousandth.
      feedback_.push_back(std::pow(10.0f, -3.0f * seconds / decay));
      damp_.push_back(0.0f);
    }
    allpass_.emplace_back(Samples(0.0050));
    allpass_.emplace_back(Samples(0.0017));
  }

  float Process(float x) {
    float sum = 0.0f;
    for (size_t i = 0; i < combs_.size(); ++i) {
      float y = combs_[i].Read();
      damp_[i] = y * 0.6f + damp_[i] * 0.4f;  // high frequencies die first
      combs_[i].Write(x + damp_[i] * feedback_[i]);
      sum += y;
    }
    float v = sum * 0.25f;
    for (DelayLine& ap : allpass_) {
      float d = ap.Read();
      float w = v + d * 0.6f;
      ap.Write(w);
      v = d - w * 0.6f;
    }
    return v;
  }

private:
  std::vector<DelayLine> combs_, allpass_;
  std::vector<float> feedback_, damp_;
};
}  // namespace

Buffer Reverb(const Buffer& dry, float roomSeconds, float decay, bool loop) {
  ReverbState state(roomSeconds, decay);
  // The result has the length of the input, so a one-shot needs trailing silence if its tail is to
  // be heard.
  Buffer wet = dry;
  if (loop) ProcessLoop(wet, [&](float s) { return state.Process(s); });
  else for (float& s : wet) s = state.Process(s);
  return wet;
}

float Loudness(const Buffer& buf) {
  Biquad shelf = Biquad::HighShelf(1681.0f, 4.0f);
  Biquad hp = Biquad::HighPass(38.0f, 0.5f);
  std::vector<double> power(buf.size());
  for (size_t i = 0; i < buf.size(); ++i) {
    float k = hp.Process(shelf.Process(buf[i]));
    power[i] = static_cast<double>(k) * k;
  }
  // A 0.05 s sound is still divided by 4410 samples, not its own 2205, and so reads 3 dB lower.
  size_t window = static_cast<size_t>(Samples(0.4));
  // Short sounds count as if padded to 0.1 s: the ear sums loudness over time.
  double divisor = static_cast<double>(std::max<size_t>(std::min(window, buf.size()), Samples(0.1)));
  double sum = 0.0, best = 0.0;
  for (size_t i = 0; i < power.size(); ++i) {
    sum += power[i];
    // Dropping the sample that leaves the window keeps a running sum, so the cost doesn't grow
    // with the window size.
    if (i >= window) sum -= power[i - window];
    best = std::max(best, sum);
  }
  // The floor avoids the logarithm of zero: silent or empty input gives -120 dB.
  return static_cast<float>(10.0 * std::log10(std::max(best / divisor, 1e-12)));
}

void Normalize(Buffer& buf, float targetDb, float ceiling) {
  float peak = 0.0f;
  for (float s : buf) peak = std::max(peak, std::fabs(s));
  // Silence has no peak to divide by and is left as it is.
  if (peak <= 0.0f) return;
  float gain = std::pow(10.0f, (targetDb - Loudness(buf)) / 20.0f);
  // Limit at most 6 dB: a transient-heavy sound ends a little quieter rather than crushed.
  gain = std::min(gain, 2.0f * ceiling / peak);
  // Below the knee the signal is only scaled; above it, tanh bends it towards the ceiling. With a
  // ceiling of 0.89 the knee is 0.534, and a scaled sample of 1.0 comes out near 0.842.
  float knee = 0.6f * ceiling;
  for (float& s : buf) {
    float a = std::fabs(s * gain);
    if (a > knee) a = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
    s = std::copysign(a, s);
  }
}

}  // namespace soundgen
