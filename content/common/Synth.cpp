/*
 * Builds sounds in one growing buffer of float samples. Notes, rests and slides all go through
 * glide, which appends, while mix lays another Synth's buffer over this one. The effects rewrite
 * whatever is already there, so the order of calls shapes the result. Sums may run past 1
 * meanwhile, because pcm comes last and scales a copy by the loudest sample.
 */
#include "content/common/Synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace content {
namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kFade = 0.01;  // seconds of attack and release

std::size_t sampleCount(double seconds) {
    return seconds > 0.0 ? static_cast<std::size_t>(std::lround(seconds * kSampleRate)) : 0;
}
}  // namespace

double semitone(int fromA4) { return 440.0 * std::pow(2.0, fromA4 / 12.0); }

double pitch(const std::string& name) {
    // Semitones above C of the letters A … G.
    static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};
    // Built only when thrown, with the whole name in the message.
    const auto bad = [&name]() { return std::invalid_argument("pitch: bad note '" + name + "'"); };
    if (name.empty() || name[0] < 'A' || name[0] > 'G') throw bad();
    std::size_t i = 0;
    int fromC = kLetters[name[i++] - 'A'];
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) fromC += name[i++] == '#' ? 1 : -1;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') throw bad();
    const int octave = name[i] - '0';
    // A4 is the zero point, 9 semitones above C4: "F#3" gives -12 + 6 - 9 = -15, about 185 Hz.
    return semitone((octave - 4) * 12 + fromC - 9);
}

double Synth::waveAt(Wave wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * p);
        case Wave::Triangle: return 1.0 - 4.0 * std::fabs(p - 0.5);
        case Wave::Square: return p < 0.5 ? 0.6 : -0.6;
        case Wave::Noise:
            noiseState_ = noiseState_ * 1664525u + 1013904223u;
            // The top 24 bits of the state map to -1 up to just under 1; the phase plays no part.
            return (static_cast<double>(noiseState_ >> 8) / 8388608.0) - 1.0;
        case Wave::Warm: {
            const double a = kTwoPi * p;
            return (std::sin(a) + 0.3 * std::sin(2 * a) + 0.1 * std::sin(3 * a)) / 1.3;
        }
    }
    return 0.0;
}

void Synth::note(const Note& n) { glide(n.frequency, n.frequency, n.seconds, n.volume, n.wave, n.decay); }

void Synth::glide(double from, double to, double seconds, double volume, Wave wave, double decay) {
    const int count = static_cast<int>(seconds * kSampleRate);
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double f = from + (to - from) * (count > 1 ? static_cast<double>(i) / (count - 1) : 0.0);
        double envelope = std::min({1.0, t / kFade, (seconds - t) / kFade});
        // A gentle decay makes plain tones sound like a soft mallet instead of a beep.
        envelope *= std::exp(-decay * t);
        // A rest still appends zeros, so it takes up its time.
        double value = f > 0.0 ? waveAt(wave, phase) * volume * envelope : 0.0;
        samples_.push_back(static_cast<float>(value));
        // Summing the phase step by step keeps the wave unbroken while the frequency slides.
        phase += f / kSampleRate;
    }
}

void Synth::mix(const Synth& other, double atSeconds) {
    // atSeconds must not be negative, since it becomes an unsigned index.
    std::size_t start = static_cast<std::size_t>(atSeconds * kSampleRate);
    if (samples_.size() < start + other.samples_.size()) samples_.resize(start + other.samples_.size(), 0.0f);
    for (std::size_t i = 0; i < other.samples_.size(); ++i) samples_[start + i] += other.samples_[i];
}

void Synth::echo(double delaySeconds, double feedback, int repeats) {
    const std::size_t delay = sampleCount(delaySeconds);
    if (delay == 0 || repeats <= 0) return;
    // Echoes are taken from this copy, so they never echo each other: feedback 0.5 gives 0.5,
    // 0.25, 0.125.
    const std::vector<float> dry = samples_;
    samples_.resize(dry.size() + delay * static_cast<std::size_t>(repeats), 0.0f);
    double level = 1.0;
    for (int k = 1; k <= repeats; ++k) {
        level *= feedback;
        const std::size_t offset = delay * static_cast<std::size_t>(k);
        for (std::size_t i = 0; i < dry.size(); ++i) {
            samples_[offset + i] += static_cast<float>(dry[i] * level);
        }
    }
}

void Synth::lowPass(double cutoffHz) {
    // A 1000 Hz cutoff gives about 0.13, the share of the gap to the input closed per sample.
    const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate);
    double y = 0.0;
    for (float& s : samples_) {
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

void Synth::wrapTo(double seconds) {
    const std::size_t length = sampleCount(seconds);
    if (length == 0) {
        samples_.clear();
        return;
    }
    // With a length of 100, sample 250 lands on 50. Sources lie past the loop and targets inside
    // it, so no sum is read again.
    for (std::size_t i = length; i < samples_.size(); ++i) samples_[i % length] += samples_[i];
    samples_.resize(length, 0.0f);
}

void Synth::fadeEdges(double seconds) {
    // Capped at half the sound so the two ramps never overlap.
    const std::size_t n = std::min(sampleCount(seconds), samples_.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(n);
        samples_[i] *= gain;
        samples_[samples_.size() - 1 - i] *= gain;
    }
}

std::vector<std::int16_t> Synth::pcm(double peak) const {
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    // Silence gets gain 0 instead of a division by zero, and clamping the peak keeps results
    // within 16 bits.
    const float gain = loudest > 0.0f ? static_cast<float>(std::clamp(peak, 0.0, 1.0)) / loudest : 0.0f;
    std::vector<std::int16_t> out;
    out.reserve(samples_.size());
    for (float s : samples_) out.push_back(static_cast<std::int16_t>(std::lround(s * gain * 32767.0f)));
    return out;
}

Synth arpeggio(const std::vector<std::string>& notes, double step, double ring, double volume, Wave wave,
               double decay) {
    Synth out;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Each note gets its own Synth because note appends; mixing lets the rings overlap.
        Synth one;
        one.note({pitch(notes[i]), ring, volume, wave, decay});
        out.mix(one, step * static_cast<double>(i));
    }
    return out;
}

}  // namespace content
