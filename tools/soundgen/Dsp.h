// Small synthesis kit of the sound generator: a seeded noise source, filters and envelopes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;

using Signal = std::vector<float>;

// Deterministic noise and choices: the same seed gives the same sounds and the same music.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); } // [0, 1)
    double Bipolar() { return Uniform() * 2.0 - 1.0; }                             // [-1, 1)
    int Below(int n) { return n <= 0 ? 0 : int(Next() % std::uint64_t(n)); }
    bool Chance(double p) { return Uniform() < p; }

  private:
    std::uint64_t state_;
};

// One-pole low-pass; the cutoff may change from sample to sample.
class OnePoleLowPass {
  public:
    float Process(float x, double cutoffHz, double rate) {
        const double a = 1.0 - std::exp(-TwoPi * cutoffHz / rate);
        y_ += a * (x - y_);
        return float(y_);
    }

  private:
    double y_ = 0;
};

// A biquad (RBJ cookbook) in low-pass, high-pass or band-pass form.
class Biquad {
  public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, double frequency, double q, double rate) { Set(kind, frequency, q, rate); }
    void Set(Kind kind, double frequency, double q, double rate) {
        const double w = TwoPi * std::min(frequency, rate * 0.45) / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
        case Kind::LowPass:
            b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
            break;
        case Kind::HighPass:
            b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
            break;
        case Kind::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
    }
    float Process(float x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return float(y);
    }

  private:
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Exponential decay with time constant tau, after a linear attack.
inline double Envelope(double t, double attack, double tau) {
    if (t < 0) return 0;
    const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    return rise * std::exp(-t / tau);
}

inline void Normalise(Signal& s, float peak) {
    float max = 0;
    for (float v : s)
        max = std::max(max, std::fabs(v));
    if (max <= 0) return;
    for (float& v : s)
        v *= peak / max;
}

// Short fades at both ends so a one-shot sound starts and stops without a click.
inline void FadeEnds(Signal& s, std::size_t in, std::size_t out) {
    for (std::size_t i = 0; i < std::min(in, s.size()); ++i)
        s[i] *= float(i) / float(in);
    for (std::size_t i = 0; i < std::min(out, s.size()); ++i)
        s[s.size() - 1 - i] *= float(i) / float(out);
}

// Turns a buffer of loop + tail samples into a loop of loopLength that wraps seamlessly: the tail
// is cross-faded into the start, so the last sample leads straight into the first.
inline Signal MakeSeamlessLoop(const Signal& s, std::size_t loopLength) {
    const std::size_t fade = std::min(s.size() - loopLength, loopLength);
    Signal loop(s.begin(), s.begin() + long(loopLength));
    for (std::size_t i = 0; i < fade; ++i) {
        const double w = 0.5 - 0.5 * std::cos(Pi * double(i) / double(fade)); // equal-gain raised cosine
        loop[i] = float(s[i] * w + s[loopLength + i] * (1.0 - w));
    }
    return loop;
}

inline float SoftClip(float x, float drive) {
    return float(std::tanh(x * drive) / std::tanh(drive));
}

} // namespace soundgen
