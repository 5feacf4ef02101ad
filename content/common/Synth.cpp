#include "common/Synth.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kFade = 0.01;  // seconds of attack and release
}  // namespace

double semitone(int fromA4) { return 440.0 * std::pow(2.0, fromA4 / 12.0); }

double Synth::waveAt(Wave wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * p);
        case Wave::Triangle: return 1.0 - 4.0 * std::fabs(p - 0.5);
        case Wave::Square: return p < 0.5 ? 0.6 : -0.6;
        case Wave::Noise:
            noiseState_ = noiseState_ * 1664525u + 1013904223u;
            return (static_cast<double>(noiseState_ >> 8) / 8388608.0) - 1.0;
    }
    return 0.0;
}

void Synth::note(const Note& n) { glide(n.frequency, n.frequency, n.seconds, n.volume, n.wave); }

void Synth::glide(double from, double to, double seconds, double volume, Wave wave) {
    const int count = static_cast<int>(seconds * kSampleRate);
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double f = from + (to - from) * (count > 1 ? static_cast<double>(i) / (count - 1) : 0.0);
        double envelope = std::min({1.0, t / kFade, (seconds - t) / kFade});
        // A gentle decay makes plain tones sound like a soft mallet instead of a beep.
        envelope *= std::exp(-1.5 * t);
        double value = f > 0.0 ? waveAt(wave, phase) * volume * envelope : 0.0;
        samples_.push_back(static_cast<float>(value));
        phase += f / kSampleRate;
    }
}

void Synth::mix(const Synth& other, double atSeconds) {
    std::size_t start = static_cast<std::size_t>(atSeconds * kSampleRate);
    if (samples_.size() < start + other.samples_.size()) samples_.resize(start + other.samples_.size(), 0.0f);
    for (std::size_t i = 0; i < other.samples_.size(); ++i) samples_[start + i] += other.samples_[i];
}

std::vector<std::int16_t> Synth::pcm() const {
    float peak = 0.0f;
    for (float s : samples_) peak = std::max(peak, std::fabs(s));
    const float gain = peak > 0.0f ? 0.89f / peak : 0.0f;
    std::vector<std::int16_t> out;
    out.reserve(samples_.size());
    for (float s : samples_) out.push_back(static_cast<std::int16_t>(std::lround(s * gain * 32767.0f)));
    return out;
}

}  // namespace content
