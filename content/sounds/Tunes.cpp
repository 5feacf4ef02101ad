// Both melodies keep to the major pentatonic scale, which has no note that clashes with another,
// so they stay sweet over any of their chords; each ends on the note it starts with.
#include "content/sounds/Tunes.h"

namespace content {
namespace {
const TuneChord kC{"C3", {"E3", "G3", "C4"}};
const TuneChord kAm{"A2", {"E3", "A3", "C4"}};
const TuneChord kF{"F2", {"F3", "A3", "C4"}};
const TuneChord kG{"G2", {"D3", "G3", "B3"}};
const TuneChord kEm{"E3", {"G3", "B3", "E4"}};
const TuneChord kD{"D3", {"F#3", "A3", "D4"}};
}  // namespace

// C major pentatonic, 4/4 at 112 beats a minute: 16 bars, about 34 s. Two skipping verses, a
// brighter middle that climbs to D5, and the opening line again to lead back home.
Tune homeTune() {
    Tune t;
    t.beatsPerMinute = 112.0;
    t.beatsPerBar = 4;
    // One bar a line.
    // clang-format off
    t.melody = {
        // verse
        {"E4", 1}, {"G4", 1}, {"A4", 1}, {"G4", 1},
        {"E4", 1}, {"C4", 1}, {"D4", 2},
        {"C4", 0.5}, {"D4", 0.5}, {"E4", 1}, {"G4", 1}, {"A4", 1},
        {"G4", 1}, {"E4", 1}, {"D4", 2},
        // verse, going higher
        {"E4", 1}, {"G4", 1}, {"A4", 1}, {"C5", 1},
        {"A4", 1}, {"G4", 1}, {"E4", 2},
        {"D4", 0.5}, {"E4", 0.5}, {"G4", 1}, {"A4", 1}, {"G4", 1},
        {"E4", 2}, {"C4", 2},
        // middle
        {"A4", 1}, {"C5", 1}, {"A4", 1}, {"G4", 1},
        {"E4", 1}, {"G4", 1}, {"C5", 2},
        {"A4", 0.5}, {"C5", 0.5}, {"D5", 1}, {"C5", 1}, {"A4", 1},
        {"G4", 1}, {"A4", 1}, {"D4", 2},
        // the opening line, home again
        {"E4", 1}, {"G4", 1}, {"A4", 1}, {"G4", 1},
        {"E4", 1}, {"C4", 1}, {"D4", 1}, {"E4", 1},
        {"G4", 1}, {"A4", 1}, {"G4", 1}, {"D4", 1},
        {"C4", 1}, {"D4", 1}, {"E4", 2},
    };
    // clang-format on
    t.bars = {kC, kAm, kF, kG, kC, kAm, kF, kC, kF, kC, kF, kG, kC, kAm, kG, kC};
    return t;
}

// G major pentatonic, 3/4 at 84 beats a minute: 16 bars, about 34 s. A slow lullaby waltz that
// rocks between B4 and E5 and settles back on B4.
Tune drawingTune() {
    Tune t;
    t.beatsPerMinute = 84.0;
    t.beatsPerBar = 3;
    // One bar a line.
    // clang-format off
    t.melody = {
        {"B4", 2}, {"D5", 1},
        {"E5", 2}, {"D5", 1},
        {"G4", 1}, {"A4", 1}, {"E4", 1},
        {"A4", 3},
        {"B4", 2}, {"D5", 1},
        {"E5", 1}, {"G5", 1}, {"E5", 1},
        {"D5", 1}, {"B4", 1}, {"A4", 1},
        {"G4", 3},
        {"E5", 2}, {"D5", 1},
        {"B4", 2}, {"D5", 1},
        {"A4", 2}, {"E4", 1},
        {"D5", 2}, {"A4", 1},
        {"B4", 2}, {"D5", 1},
        {"E5", 1}, {"D5", 1}, {"B4", 1},
        {"A4", 1}, {"B4", 1}, {"A4", 1},
        {"G4", 1}, {"A4", 1}, {"B4", 1},
    };
    // clang-format on
    t.bars = {kG, kEm, kC, kD, kG, kEm, kD, kG, kC, kG, kAm, kD, kG, kEm, kD, kG};
    return t;
}

}  // namespace content
