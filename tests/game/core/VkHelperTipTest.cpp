// The tip label: its panel and text, the bounce in and fade out after which it removes itself, one
// tip per parent, and the edge-inclusive node hit test.
#include <vector>

#include "ToolkitFixture.h"
#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/render/Image.h"

namespace {

// Shows tips through VkHelper, steps time forward with the director, then inspects the node tree
// and the recorded audio calls. The fixture first writes the panel's background picture, because
// the tips are built on it. Tips are found by their tag on a parent, and their text is read from
// the panel's first child. The hit test at the end needs no tip, so it uses the plain toolkit
// fixture.
class VkHelperTipTest : public toolkit::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        std::filesystem::create_directories(tmp.file("assets/ui"));
        const std::vector<std::uint8_t> grey(60 * 60 * 4, 128);
        engine::Image background;
        ASSERT_TRUE(background.initWithRawData(grey.data(), 60, 60, false));
        ASSERT_TRUE(background.saveToFile(tmp.file("assets/ui/commontip_bg.png")));
    }
    // Counts direct children carrying the tip tag instead of asking for one by tag, so a second
    // tip left on the same parent would show up as 2.
    int tipsOn(engine::Node* parent) const {
        int count = 0;
        for (engine::Node* child : parent->children()) count += child->tag() == VkHelper::kTipTag;
        return count;
    }
    // Relies on the label being the panel's first child; gives null when there is no child or the
    // first one is not a label.
    engine::Label* textOf(engine::Node* tip) const {
        return tip->children().empty() ? nullptr : dynamic_cast<engine::Label*>(tip->children()[0]);
    }
};

TEST_F(VkHelperTipTest, PanelWithTextBouncesInThenFadesAndRemovesItself) {
    VkHelper::addTipLabel("Saved!", scene, 0);
    auto* tip = dynamic_cast<engine::Scale9Sprite*>(scene->getChildByTag(VkHelper::kTipTag));
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(tip->texture(), nullptr);
    EXPECT_EQ(tip->localZOrder(), 1000);
    EXPECT_EQ(tip->contentSize(), engine::Size(350, 100));
    EXPECT_EQ(tip->anchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(tip->position(), engine::Vec2(667, 135));
    engine::Label* label = textOf(tip);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "Saved!");
    EXPECT_FLOAT_EQ(label->systemFontSize(), 32);
    EXPECT_EQ(label->horizontalAlignment(), engine::TextHAlign::Center);
    // 175 is half the panel's width of 350; 49 is one unit below its middle height of 50.
    EXPECT_EQ(label->position(), engine::Vec2(175, 49));

    // The bounce takes the first second and ends 15 units higher, at 150; opacity is still full
    // because the fade starts only afterwards.
    director.runFor(1.0);
    EXPECT_FLOAT_EQ(tip->position().x, 667);
    EXPECT_NEAR(tip->position().y, 150, 1e-3);
    EXPECT_EQ(tip->opacity(), 255);
    director.runFor(1.0);  // halfway through the default 2 s fade
    EXPECT_NEAR(tip->opacity(), 128, 5);
    // 2.95 s in all, just short of the 1 s bounce plus 2 s fade; the next step reaches 3.05 s,
    // when the tip must be gone.
    director.runFor(0.95);
    EXPECT_EQ(tipsOn(scene), 1);
    director.runFor(0.1);
    EXPECT_EQ(tipsOn(scene), 0);
}

TEST_F(VkHelperTipTest, FadeTimeNotAboveZeroMeansTwoSeconds) {
    struct Case {
        float fadeTime;
        double fades;
    };
    for (Case c : {Case{0.5f, 0.5}, Case{3.0f, 3.0}, Case{0.0f, 2.0}, Case{-1.0f, 2.0}}) {
        SCOPED_TRACE(c.fadeTime);
        VkHelper::addTipLabel("tip", scene, c.fadeTime);
        // Stops 0.05 s before the expected end, then steps 0.05 s past it: a 0.5 s fade is checked
        // at 1.45 s and 1.55 s. Each case ends without a tip, so the next starts on an empty
        // scene.
        director.runFor(1.0 + c.fades - 0.05);
        EXPECT_EQ(tipsOn(scene), 1);
        director.runFor(0.1);
        EXPECT_EQ(tipsOn(scene), 0);
    }
}

TEST_F(VkHelperTipTest, NewTipReplacesTheOldEmptyTextAddsNothing) {
    VkHelper::addTipLabel("", scene, 0);
    EXPECT_EQ(tipsOn(scene), 0);

    // No parent: the running scene.
    VkHelper::addTipLabel("one", nullptr, 0);
    // Leaves the first tip partway through its bounce, so the second one's start position proves
    // it did not take over the running animation.
    director.runFor(0.5);
    VkHelper::addTipLabel("two", nullptr, 0);
    ASSERT_EQ(tipsOn(scene), 1);
    engine::Node* tip = scene->getChildByTag(VkHelper::kTipTag);
    EXPECT_EQ(textOf(tip)->string(), "two");
    EXPECT_EQ(tip->position(), engine::Vec2(667, 135));  // starts its own animation afresh

    // Other parents keep their own tip.
    engine::Node* panel = engine::Node::create();
    scene->addChild(panel);
    VkHelper::addTipLabel("three", panel, 0);
    EXPECT_EQ(tipsOn(scene), 1);
    EXPECT_EQ(tipsOn(panel), 1);
}

// A text tip shows the table's text and speaks it; the next one cuts the voice before it off, and
// with the sound switch off the tip is only shown.
TEST_F(VkHelperTipTest, TextTipsAreSpokenOneAtATimeThroughTheSoundSwitch) {
    putScrambled("assets/data/strings.json", R"({"en":{"a":"Apple","b":"Ball"}})");
    put("assets/voice/en/a.mp3", "voice");
    put("assets/voice/en/b.mp3", "voice");
    QzGlobal::jsonStrCn.loadFile("data/strings.json", true);

    VkHelper::addTextTip("a", scene);
    EXPECT_EQ(textOf(scene->getChildByTag(VkHelper::kTipTag))->string(), "Apple");
    VkHelper::addTextTip("b", scene);
    std::vector<engine::AudioCall> calls = audio_->calls();
    // Play a, stop a, play b: the stop must carry the id that the first play returned.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, engine::AudioCall::Op::PlayEffect);
    EXPECT_EQ(calls[0].file, "voice/en/a.mp3");
    EXPECT_GT(calls[0].id, 0);
    EXPECT_EQ(calls[1].op, engine::AudioCall::Op::StopEffect);
    EXPECT_EQ(calls[1].id, calls[0].id);
    EXPECT_EQ(calls[2].file, "voice/en/b.mp3");

    audio_->clearCalls();
    settings.setBool("sound", false);
    VkHelper::addTextTip("a", scene);
    EXPECT_EQ(textOf(scene->getChildByTag(VkHelper::kTipTag))->string(), "Apple");
    // Only new playback is ruled out, since stopping the voice of the tip before may still be
    // recorded.
    for (const engine::AudioCall& call : audio_->calls())
        EXPECT_NE(call.op, engine::AudioCall::Op::PlayEffect);
    // The string table is static and outlives this test, so it is emptied to keep these entries
    // from later ones.
    QzGlobal::jsonStrCn.document().SetNull();
}

using VkHelperHitTest = toolkit::ToolkitTest;

TEST_F(VkHelperHitTest, NodeContainsPointWithEdgesIncluded) {
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    node->setContentSize({50, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 100);  // box from (75, 90) to (125, 110)
    struct Case {
        engine::Vec2 point;
        bool inside;
    };
    // The centre and two opposite corners count as inside; points 0.1 beyond the left and top
    // edges do not.
    for (Case c : {Case{{100, 100}, true}, Case{{75, 90}, true}, Case{{125, 110}, true},
                   Case{{74.9f, 100}, false}, Case{{100, 110.1f}, false}}) {
        EXPECT_EQ(VkHelper::nodeContainsPoint(node, c.point), c.inside) << c.point.x << ", " << c.point.y;
    }
    node->setScale(2);  // the box follows the node's transform: now (50, 80) to (150, 120)
    // This corner lies outside the unscaled box, so it is a hit only if the scale is taken into
    // account.
    EXPECT_TRUE(VkHelper::nodeContainsPoint(node, {150, 120}));
}

}  // namespace
