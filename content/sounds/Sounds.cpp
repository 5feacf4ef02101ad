// Writes every shared sound of the game: the short effects at full strength and the two looping
// background tunes a good deal quieter, so the effects always stand out over the music.
#include <string>

#include "content/Generators.h"
#include "content/common/Pack.h"
#include "content/sounds/Effects.h"
#include "content/sounds/Tunes.h"

namespace content {
namespace {
constexpr double kEffectPeak = 0.85;
constexpr double kTunePeak = 0.55;

void writeSound(Pack& pack, const std::string& name, const Synth& synth, double peak) {
    pack.writeMp3("music/" + name + ".mp3", synth.pcm(peak), kSampleRate);
}
}  // namespace

void generateSounds(Pack& pack) {
    writeSound(pack, "button", buttonClick(), kEffectPeak);
    writeSound(pack, "book", bookOpen(), kEffectPeak);
    writeSound(pack, "save", pictureSaved(), kEffectPeak);
    writeSound(pack, "save_fail", notSaved(), kEffectPeak);
    writeSound(pack, "enter_select", welcome(), kEffectPeak);
    writeSound(pack, "confirm_over", drawingDone(), kEffectPeak);
    writeSound(pack, "finish_allstep", playStarts(), kEffectPeak);
    for (int n = 1; n <= 2; ++n) writeSound(pack, "toogood" + std::to_string(n), tooGood(n), kEffectPeak);
    for (int n = 1; n <= 5; ++n) writeSound(pack, "celebrate" + std::to_string(n), celebrate(n), kEffectPeak);
    writeSound(pack, "bgm", renderLoop(homeTune()), kTunePeak);
    writeSound(pack, "bgm2", renderLoop(drawingTune()), kTunePeak);
}

}  // namespace content
