// Synth: the little synthesiser the pack's sounds are made with. Everything is deterministic:
// the same calls give the same samples, so the pack is reproducible byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

constexpr int kSampleRate = 44100;

// Warm is a sine with a little of its second and third harmonics: a soft music-box / marimba tone.
enum class Wave { Sine, Triangle, Square, Noise, Warm };

struct Note {
    double frequency;  // Hz; 0 is a rest
    double seconds;
    double volume = 0.5;  // 0 … 1
    Wave wave = Wave::Sine;
    double decay = 1.5;  // per second: 0 holds the level, larger values die away faster (a pluck)
};

class Synth {
public:
    // Appends a note with a soft attack and release, so nothing clicks.
    void note(const Note& n);
    // A tone whose pitch slides from `from` to `to` Hz (a "boing", a whistle).
    void glide(double from, double to, double seconds, double volume, Wave wave = Wave::Sine,
               double decay = 1.5);
    void rest(double seconds) { note({0.0, seconds, 0.0}); }
    // Mixes `other` into this one starting at `atSeconds` (for chords and accompaniment).
    void mix(const Synth& other, double atSeconds);
    double seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }

    // Adds `repeats` echoes, each `delaySeconds` after the last and `feedback` times as loud; the
    // sound grows by the echoes' tail.
    void echo(double delaySeconds, double feedback, int repeats);
    // Softens the top end (one-pole filter), e.g. to turn noise into a gentle swoosh.
    void lowPass(double cutoffHz);
    // Cuts the sound to `seconds` and adds what rang on past that point onto its start, so a loop
    // of exactly that length carries every tail across the seam.
    void wrapTo(double seconds);
    // Fades the first and last `seconds` from and to silence (no click where a loop restarts).
    void fadeEdges(double seconds);

    // 16-bit samples, scaled so the loudest peak sits at `peak` of full scale.
    std::vector<std::int16_t> pcm(double peak = 0.89) const;

private:
    double waveAt(Wave wave, double phase);
    std::vector<float> samples_;
    std::uint32_t noiseState_ = 0x12345678u;
};

// Named notes (see `pitch`) struck `step` seconds apart, each ringing for `ring` seconds and dying
// away at `decay` per second: a chime when the step is long, a strummed chord when it is tiny.
Synth arpeggio(const std::vector<std::string>& notes, double step, double ring, double volume,
               Wave wave = Wave::Warm, double decay = 3.0);

// Frequency of a note by its semitone distance from A4 (440 Hz).
double semitone(int fromA4);
// Frequency of a named note: a letter A-G, an optional '#' or 'b', an octave 0-8 ("C4", "F#3",
// "Bb5"). Throws std::invalid_argument for anything else.
double pitch(const std::string& name);

}  // namespace content
