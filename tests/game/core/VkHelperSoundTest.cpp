// Sound through VkHelper: the "sound" switch gates music and effects (nothing reaches the audio
// engine while it is off), and stopping with an id below 1 stops every effect.
#include <vector>

#include "ToolkitFixture.h"
#include "game/core/VkHelper.h"

namespace {

using Op = engine::AudioCall::Op;

class VkHelperSoundTest : public toolkit::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        put("assets/music/bgm.mp3", "mp3");
        put("assets/music/button.mp3", "mp3");
    }
    std::vector<Op> ops() const {
        std::vector<Op> out;
        for (const engine::AudioCall& call : audio_->calls()) out.push_back(call.op);
        return out;
    }
};

TEST_F(VkHelperSoundTest, SwitchGatesMusicAndEffects) {
    // No "sound" setting yet: sound is on.
    const int id = VkHelper::playEffect("music/button.mp3", false);
    VkHelper::playMusic("music/bgm.mp3");
    EXPECT_GT(id, 0);
    ASSERT_EQ(ops(), (std::vector<Op>{Op::PlayEffect, Op::PlayMusic}));
    EXPECT_TRUE(audio_->calls()[1].loop);
    EXPECT_EQ(audio_->currentMusic(), "music/bgm.mp3");

    VkHelper::switchMusic(false);
    EXPECT_FALSE(settings.getBool("sound", true));
    EXPECT_FALSE(audio_->isMusicPlaying());
    audio_->clearCalls();
    EXPECT_EQ(VkHelper::playEffect("music/button.mp3", true), 0);
    VkHelper::playMusic("music/bgm.mp3");
    EXPECT_TRUE(audio_->calls().empty());

    // Nothing was queued while off; turning sound on plays only what is asked afterwards.
    VkHelper::switchMusic(true);
    EXPECT_TRUE(settings.getBool("sound", false));
    EXPECT_TRUE(audio_->calls().empty());
    VkHelper::playMusic("music/bgm.mp3");
    EXPECT_TRUE(audio_->isMusicPlaying());
}

TEST_F(VkHelperSoundTest, StopBelowOneStopsEveryEffect) {
    for (int everything : {0, -1}) {
        SCOPED_TRACE(everything);
        const int first = VkHelper::playEffect("music/button.mp3", true);
        const int second = VkHelper::playEffect("music/button.mp3", true);
        VkHelper::stopEffect(first);
        EXPECT_FALSE(audio_->isEffectPlaying(first));
        EXPECT_TRUE(audio_->isEffectPlaying(second));
        VkHelper::stopEffect(everything);
        EXPECT_FALSE(audio_->isEffectPlaying(second));
        EXPECT_EQ(audio_->calls().back().op, Op::StopAllEffects);
    }
}

}  // namespace
