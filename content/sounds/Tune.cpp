#include "content/sounds/Tune.h"

#include <cmath>
#include <stdexcept>

namespace content {
namespace {
// How long a note rings on after its written length ends, under the next one.
constexpr double kMelodyRing = 0.35;
constexpr double kSeamFade = 0.004;  // seconds; the loop restarts from and into silence

Synth melodyOf(const Tune& tune, double beat) {
    Synth melody;
    double at = 0.0;
    for (const TuneNote& n : tune.melody) {
        const double seconds = n.beats * beat;
        if (n.pitch != "-") {
            melody.mix(arpeggio({n.pitch}, 0.0, seconds + kMelodyRing, 0.5, Wave::Warm, 2.2), at);
            // A faint octave above gives the music-box shimmer.
            Synth shimmer;
            shimmer.note({2.0 * pitch(n.pitch), seconds + kMelodyRing, 0.06, Wave::Sine, 4.0});
            melody.mix(shimmer, at);
        }
        at += seconds;
    }
    // A soft echo a dotted half-beat behind, as if played in a small room.
    melody.echo(0.75 * beat, 0.22, 2);
    return melody;
}

Synth accompanimentOf(const Tune& tune, double beat) {
    Synth band;
    const double bar = beat * tune.beatsPerBar;
    for (std::size_t b = 0; b < tune.bars.size(); ++b) {
        const TuneChord& chord = tune.bars[b];
        const double start = bar * static_cast<double>(b);
        band.mix(arpeggio({chord.bass}, 0.0, bar + 0.3, 0.3, Wave::Warm, 1.2), start);
        for (int k = 1; k < tune.beatsPerBar; ++k) {
            band.mix(arpeggio(chord.upper, 0.015, beat + 0.2, 0.07, Wave::Triangle, 4.0), start + beat * k);
        }
    }
    // Triangle plucks keep their corners otherwise; the accompaniment should stay in the background.
    band.lowPass(1800.0);
    return band;
}
}  // namespace

Synth renderLoop(const Tune& tune) {
    if (tune.melody.empty() || tune.bars.empty() || tune.beatsPerBar <= 0 || tune.beatsPerMinute <= 0.0) {
        throw std::invalid_argument("tune: empty");
    }
    double beats = 0.0;
    for (const TuneNote& n : tune.melody) beats += n.beats;
    const double barBeats = static_cast<double>(tune.beatsPerBar * static_cast<int>(tune.bars.size()));
    if (std::fabs(beats - barBeats) > 1e-9) {
        throw std::invalid_argument("tune: the melody has " + std::to_string(beats) + " beats, the bars " +
                                    std::to_string(barBeats));
    }
    if (tune.melody.front().pitch != tune.melody.back().pitch || tune.melody.front().pitch == "-") {
        throw std::invalid_argument("tune: the melody must end on the note it starts with");
    }
    const double beat = 60.0 / tune.beatsPerMinute;
    Synth loop = accompanimentOf(tune, beat);
    loop.mix(melodyOf(tune, beat), 0.0);
    loop.wrapTo(barBeats * beat);
    loop.fadeEdges(kSeamFade);
    return loop;
}

}  // namespace content
