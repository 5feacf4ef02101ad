#include "content/sounds/Effects.h"

#include <stdexcept>
#include <string>

namespace content {
namespace {
// A page flick: noise that dies away fast, filtered twice so it is a soft "fff", not a hiss.
Synth swoosh(double seconds, double volume) {
    Synth s;
    s.glide(1.0, 1.0, seconds, volume, Wave::Noise, 10.0);
    s.lowPass(1500.0);
    s.lowPass(1500.0);
    return s;
}

// The bright finish most effects share: a held major chord with a faint sparkle running above it.
Synth shiningChord(const std::vector<std::string>& chord, double ring) {
    Synth s = arpeggio(chord, 0.012, ring, 0.35, Wave::Warm, 2.5);
    s.mix(arpeggio({"E6", "G6", "A6", "C7"}, 0.06, 0.4, 0.07, Wave::Sine, 6.0), 0.1);
    return s;
}
}  // namespace

Synth buttonClick() {
    // A soft wooden "tock" that bends up a little, like a bubble popping.
    Synth s;
    s.glide(620.0, 940.0, 0.09, 0.8, Wave::Sine, 35.0);
    return s;
}

Synth bookOpen() {
    Synth s = swoosh(0.3, 0.5);
    s.mix(arpeggio({"C5", "E5", "G5"}, 0.07, 0.5, 0.35), 0.08);
    return s;
}

Synth pictureSaved() {
    Synth s = swoosh(0.05, 0.4);
    s.mix(arpeggio({"G5", "C6"}, 0.1, 0.8, 0.4), 0.04);
    s.echo(0.16, 0.3, 2);
    return s;
}

Synth notSaved() {
    // Two soft notes falling a fourth, "uh-oh": it must be heard, but never frighten.
    Synth s = arpeggio({"E5", "B4"}, 0.22, 0.35, 0.4, Wave::Warm, 4.0);
    s.echo(0.16, 0.2, 1);
    return s;
}

Synth welcome() {
    // A little rising whistle, then a chime climbing the C major chord: "hello!".
    Synth s;
    s.glide(392.0, 784.0, 0.22, 0.25, Wave::Sine, 0.0);
    s.mix(arpeggio({"C5", "E5", "G5", "C6"}, 0.09, 0.7, 0.4), 0.2);
    s.echo(0.18, 0.25, 2);
    return s;
}

Synth drawingDone() {
    // "Ta-da!": a short upbeat chord and a long bright one.
    Synth s = arpeggio({"G4", "B4", "D5"}, 0.01, 0.16, 0.35, Wave::Warm, 6.0);
    s.mix(shiningChord({"C5", "E5", "G5", "C6"}, 1.2), 0.18);
    s.echo(0.2, 0.2, 2);
    return s;
}

Synth playStarts() {
    // A three-note fanfare call that lands on a shining chord.
    Synth s = arpeggio({"C5", "E5", "G5"}, 0.11, 0.3, 0.35, Wave::Warm, 5.0);
    s.mix(shiningChord({"C5", "E5", "G5", "C6"}, 1.1), 0.33);
    s.mix(arpeggio({"C6", "D6", "E6", "G6", "A6"}, 0.05, 0.3, 0.07, Wave::Sine, 6.0), 0.33);
    s.echo(0.2, 0.2, 2);
    return s;
}

Synth tooGood(int n) {
    Synth s;
    switch (n) {
        case 1:  // short, short, shining: "yay, well done!"
            s = arpeggio({"G4", "C5", "E5"}, 0.12, 0.2, 0.4, Wave::Warm, 6.0);
            s.mix(shiningChord({"E5", "G5", "C6"}, 1.0), 0.36);
            break;
        case 2:  // a slide whistle up, then the chord
            s.glide(440.0, 1320.0, 0.35, 0.22, Wave::Sine, 0.0);
            s.mix(shiningChord({"C5", "E5", "G5", "C6"}, 1.0), 0.33);
            break;
        default:
            throw std::invalid_argument("tooGood: no sound " + std::to_string(n));
    }
    s.echo(0.2, 0.2, 2);
    return s;
}

Synth celebrate(int n) {
    Synth s;
    switch (n) {
        case 1:  // a quick rising chime
            s = arpeggio({"C5", "E5", "G5"}, 0.08, 0.45, 0.4);
            break;
        case 2: {  // boing-boing
            s.glide(220.0, 520.0, 0.22, 0.5, Wave::Warm, 5.0);
            Synth second;
            second.glide(330.0, 780.0, 0.2, 0.45, Wave::Warm, 6.0);
            s.mix(second, 0.2);
            break;
        }
        case 3:  // a twinkle of high notes
            s = arpeggio({"A5", "C6", "D6", "E6", "G6"}, 0.05, 0.35, 0.25, Wave::Sine, 6.0);
            s.echo(0.12, 0.3, 2);
            break;
        case 4:  // ding-dong, going up
            s = arpeggio({"C5", "G5"}, 0.15, 0.6, 0.45);
            break;
        case 5:  // a happy trill that hops up to the top
            s = arpeggio({"E5", "G5", "E5", "G5", "A5"}, 0.06, 0.2, 0.35, Wave::Warm, 6.0);
            s.mix(arpeggio({"C6"}, 0.0, 0.6, 0.35), 0.3);
            break;
        default:
            throw std::invalid_argument("celebrate: no sound " + std::to_string(n));
    }
    return s;
}

}  // namespace content
