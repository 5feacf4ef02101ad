// Tune: a background melody written on a beat grid, bar by bar with its chords, and the renderer
// that turns it into a seamless loop with a soft accompaniment (a plucked bass on each bar's first
// beat and a quiet strummed chord on the others).
#pragma once

#include <string>
#include <vector>

#include "content/common/Synth.h"

namespace content {

struct TuneNote {
    std::string pitch;  // a named note ("E4"), or "-" for a rest
    double beats;
};

struct TuneChord {
    std::string bass;                // struck on the bar's first beat
    std::vector<std::string> upper;  // strummed softly on every other beat
};

struct Tune {
    double beatsPerMinute;
    int beatsPerBar;
    std::vector<TuneNote> melody;
    std::vector<TuneChord> bars;  // one chord per bar
};

// One pass of the tune, exactly as long as its bars, with every ringing tail carried over the seam
// onto the start. Throws std::invalid_argument when the melody does not fill the bars exactly, or
// does not end on the note it starts with (so the loop sounds like the phrase coming home).
Synth renderLoop(const Tune& tune);

}  // namespace content
