// DrawStep: deciding when a step is done. 1.5 s after the last lift the strokes of every piece of
// the step are read back and compared with the piece's reference artwork; the step is graded for
// the scene's "next" button and, once its required coverage is exceeded, left with an encouraging
// sound. A separate timer moves on 5 s after the child stops drawing, whatever the coverage.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "game/core/Random.h"
#include "game/core/VkHelper.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/Image.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/stepengine/DrawStep.h"

namespace {

const char* const kDemoAnimation = "add1_1";
constexpr float kCheckDelay = 1.5f;
constexpr float kAutoNextDelay = 5.0f;
// An RGBA pixel read as one little-endian word.
constexpr std::uint32_t kAlpha = 0xFF000000u;
constexpr std::uint32_t kColour = 0x00FFFFFFu;

}  // namespace

bool DrawStep::isStepShown() const { return curStep >= 0 && curStep < stepCount; }

void DrawStep::scheduleStepCheck() {
    VkHelper::delayCall(rootContainer, kCheckDelay, [this] { checkStepFinish(); }, checkTag);
    loopCheckNext();
}

void DrawStep::loopCheckNext() {
    // delayCall replaces a pending call with the same tag, so every lift restarts the wait.
    VkHelper::delayCall(rootContainer, kAutoNextDelay,
                        [this] {
                            loopCheckNext();
                            checkAutoNext();
                        },
                        autoNextTag);
}

void DrawStep::checkAutoNext() {
    // The first step's demonstration keeps the child there until they draw it.
    if (curStep == 0 && bodySkeleton && bodySkeleton->hasAnimation(kDemoAnimation)) return;
    if (stepReady && isStepShown() && !playStarted && !touching) showNext();
}

void DrawStep::checkStepFinish() {
    if (!stepReady || !isStepShown()) return;
    float coverage = std::numeric_limits<float>::quiet_NaN();
    if (!stepPieces.empty()) {
        float sum = 0;
        for (const std::string& name : stepPieces) sum += checkPicFinish(name);
        coverage = sum / static_cast<float>(stepPieces.size());
    }
    updateStepState(coverage);
    const double threshold = getStepPercent(curStep) / 100.0;
    // A NaN coverage fails this comparison, so an unmeasurable step never finishes here.
    if (threshold < coverage) {
        randomEncourage();
        showNext();
    }
}

float DrawStep::checkPicFinish(const std::string& name) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto strokes = strokeRTs.find(name);
    const auto guide = guideImages.find(name);
    if (strokes == strokeRTs.end() || !strokes->second || guide == guideImages.end() || !guide->second) return nan;
    // A fresh read-back each time: the strokes change between checks.
    engine::RefPtr<engine::Image> painted = strokes->second->newImage(true);
    painted->release();
    const engine::Image* reference = guide->second.get();
    const std::size_t pixels = static_cast<std::size_t>(painted->width()) * painted->height();
    if (reference->dataLength() < pixels * 4 || painted->dataLength() < pixels * 4) return nan;
    const std::uint8_t* k = painted->data();
    const std::uint8_t* r = reference->data();
    // 32-bit counts (a square has far fewer pixels) and no branch, so that the loop vectorises.
    std::uint32_t counted = 0;
    std::uint32_t covered = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint32_t ref, ink;
        std::memcpy(&ref, r + i * 4, 4);
        std::memcpy(&ink, k + i * 4, 4);
        // Counted: not transparent, and not white (white parts are not there to be drawn over).
        const std::uint32_t counts = static_cast<std::uint32_t>((ref & kAlpha) != 0) &
                                     static_cast<std::uint32_t>((ref & kColour) != kColour);
        counted += counts;
        covered += counts & static_cast<std::uint32_t>((ink & kAlpha) != 0);
    }
    if (counted == 0) return nan;
    return static_cast<float>(covered) / static_cast<float>(counted);
}

void DrawStep::updateStepState(float coverage) {
    const int half = getStepPercent(curStep) / 2;
    const int level = (std::isnan(coverage) || coverage * 100 < half) ? 1 : 2;
    int& current = stepLevels[static_cast<std::size_t>(curStep)];
    current = std::max(current, level);
    owner->updateStepCtl(0);
}

void DrawStep::randomEncourage() {
    if (curStep + 1 == stepCount) {
        const std::string sound = "music/toogood" + std::to_string(Random::get(1, 2)) + ".mp3";
        VkHelper::playEffect(sound.c_str(), false);
        return;
    }
    if (Random::get(0, 100) < 45) return;
    // Each of the five celebrations plays once before any repeats.
    if (celebrateBag.empty()) celebrateBag = {1, 2, 3, 4, 5};
    const int k = Random::get(1, static_cast<int>(celebrateBag.size()));
    const auto chosen = celebrateBag.begin() + (k - 1);
    const std::string sound = "music/celebrate" + std::to_string(*chosen) + ".mp3";
    celebrateBag.erase(chosen);
    VkHelper::playEffect(sound.c_str(), false);
}
