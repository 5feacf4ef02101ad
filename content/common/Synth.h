// Synth: the little synthesiser the pack's sounds are made with. Everything is deterministic:
// the same calls give the same samples, so the pack is reproducible byte for byte.
#pragma once

#include <cstdint>
#include <vector>

namespace content {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Noise };

struct Note {
    double frequency;   // Hz; 0 is a rest
    double seconds;
    double volume = 0.5;  // 0 … 1
    Wave wave = Wave::Sine;
};

class Synth {
public:
    // Appends a note with a soft attack and release, so nothing clicks.
    void note(const Note& n);
    // A tone whose pitch slides from `from` to `to` Hz (a "boing", a whistle).
    void glide(double from, double to, double seconds, double volume, Wave wave = Wave::Sine);
    void rest(double seconds) { note({0.0, seconds, 0.0}); }
    // Mixes `other` into this one starting at `atSeconds` (for chords and accompaniment).
    void mix(const Synth& other, double atSeconds);
    double seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }

    // 16-bit samples, scaled so the loudest peak sits just under full scale.
    std::vector<std::int16_t> pcm() const;

private:
    double waveAt(Wave wave, double phase);
    std::vector<float> samples_;
    std::uint32_t noiseState_ = 0x12345678u;
};

// Frequency of a note by its semitone distance from A4 (440 Hz).
double semitone(int fromA4);

}  // namespace content
