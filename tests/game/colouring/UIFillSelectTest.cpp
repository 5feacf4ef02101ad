// The paint pots on the colouring scene's real layout, driven by real touches: a touched pot sends
// its layout colour and swells while the others shrink back, touches on pots are swallowed and all
// others reach the scene, and the automatic random colour works through pots 2 ... 10 once per
// cycle without ever clearing automatic mode.
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/colouring/UIFillSelect.h"
#include "game/core/Random.h"
#include "engine/events/TouchListeners.h"
#include "tests/game/widgets/PanelFixture.h"

namespace {

using engine::Color3B;
using engine::Node;
using engine::Vec2;

std::string colourName(Color3B c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The colouring scene's side of IChangeColor, recording the colours it is sent.
class RecordingScene : public IChangeColor {
public:
    void changePenColor(Color3B color) override { colours.push_back(colourName(color)); }
    void setEraseState(E_ERASER) override { ++eraseCalls; }
    std::vector<std::string> take() { return std::exchange(colours, {}); }

    std::vector<std::string> colours;
    int eraseCalls = 0;
};

const std::vector<std::string> kOneClick{"music/button.mp3"};

class UIFillSelectTest : public panels::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        root = loadLayout("fillcolor_scene.csb");
        ASSERT_NE(root, nullptr);
        panel = std::make_unique<UIFillSelect>(root, &scene_);
        ASSERT_EQ(panel->swatches.size(), 12u);
        // Stands for the colouring scene's own touch handling, served after every node listener.
        sceneListener = engine::TouchOneByOneListener::create();
        sceneListener->onBegan = [this](const engine::Touch&) { return ++sceneHeard, true; };
        director.eventDispatcher().addEventListenerWithFixedPriority(sceneListener, 1);
    }
    void TearDown() override {
        panel.reset();
        director.eventDispatcher().removeEventListener(sceneListener);
        PanelTest::TearDown();
    }

    Node* swatch(int k) const { return panel->swatches[k - 1]; }
    int numberOf(const Node* node) const {
        for (int k = 1; k <= 12; ++k) {
            if (swatch(k) == node) return k;
        }
        return 0;
    }
    std::string colourOf(int k) const {
        return colourName(swatch(k)->getChildByName("Image_color")->color());
    }

    engine::Widget* root = nullptr;
    RecordingScene scene_;
    std::unique_ptr<UIFillSelect> panel;
    engine::TouchOneByOneListener* sceneListener = nullptr;
    int sceneHeard = 0;
};

TEST_F(UIFillSelectTest, TouchedPotSendsItsLayoutColourAndSwellsAlone) {
    std::set<std::string> colours;
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE("pot " + std::to_string(k));
        director.runFor(0.3);  // the previous pot is still swelling when the next is touched
        tap(swatch(k));
        EXPECT_EQ(scene_.take(), std::vector<std::string>{colourOf(k)});
        EXPECT_EQ(takeEffects(), kOneClick);
        EXPECT_EQ(panel->selectedSwatch, swatch(k));
        for (int other = 1; other <= 12; ++other) {
            if (other == k) continue;
            EXPECT_FLOAT_EQ(swatch(other)->scale(), 1.0f) << "pot " << other;
            EXPECT_EQ(swatch(other)->numberOfRunningActions(), 0u) << "pot " << other;
        }
        director.runFor(1.3);
        EXPECT_NEAR(swatch(k)->scale(), 1.2f, 1e-4f);
        colours.insert(colourOf(k));
    }
    EXPECT_EQ(colours.size(), 12u);
    EXPECT_FALSE(panel->autoRandom);
    EXPECT_EQ(sceneHeard, 0);  // swallowed
    EXPECT_EQ(scene_.eraseCalls, 0);
}

TEST_F(UIFillSelectTest, TouchesBesideThePotsGoOnToTheScene) {
    const engine::Rect pot1 = swatch(1)->boundingBox();
    const engine::Rect pot2 = swatch(2)->boundingBox();
    ASSERT_LT(pot1.maxX() + 2, pot2.minX());
    struct Case {
        const char* what;
        Vec2 at;
        int pot;  // 0: none
    };
    const Case cases[] = {
        {"picture area", {600, 375}, 0},
        {"tray between two pots", {(pot1.maxX() + pot2.minX()) / 2, pot1.midY()}, 0},
        {"just left of pot 1", {pot1.minX() - 1, pot1.midY()}, 0},
        {"just above pot 2", {pot2.midX(), pot2.maxY() + 1}, 0},
        {"pot 1's left edge", {pot1.minX() + 0.5f, pot1.midY()}, 1},
        {"pot 2's top right corner", {pot2.maxX() - 0.5f, pot2.maxY() - 0.5f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int heardBefore = sceneHeard;
        tap(c.at);
        if (c.pot) {
            EXPECT_EQ(scene_.take(), std::vector<std::string>{colourOf(c.pot)});
            EXPECT_EQ(sceneHeard, heardBefore);
            EXPECT_FALSE(panel->autoRandom);
        } else {
            EXPECT_TRUE(scene_.take().empty());
            EXPECT_EQ(sceneHeard, heardBefore + 1);
        }
    }
}

TEST_F(UIFillSelectTest, TouchingTheChosenPotOnlyEndsAutomaticMode) {
    panel->randomColor();
    Node* chosen = panel->selectedSwatch;
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(panel->autoRandom);
    scene_.take();
    takeEffects();
    director.runFor(0.4);
    const float swelling = chosen->scale();

    tap(chosen);
    EXPECT_FALSE(panel->autoRandom);
    EXPECT_TRUE(scene_.take().empty());
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_EQ(sceneHeard, 0);
    EXPECT_EQ(panel->selectedSwatch, chosen);
    EXPECT_FLOAT_EQ(chosen->scale(), swelling);
    director.runFor(1.0);
    EXPECT_NEAR(chosen->scale(), 1.2f, 1e-4f);  // the swelling carries on undisturbed
}

TEST_F(UIFillSelectTest, RandomColourTakesPotsTwoToTenOncePerCycle) {
    std::set<int> expected;
    for (int k = 2; k <= 10; ++k) expected.insert(k);

    panel->randomColor();
    const int first = numberOf(panel->selectedSwatch);
    EXPECT_GE(first, 2);
    EXPECT_LE(first, 10);
    EXPECT_EQ(panel->colorBag.size(), 8u);
    EXPECT_EQ(scene_.take(), std::vector<std::string>{colourOf(first)});
    EXPECT_EQ(takeEffects(), kOneClick);

    // Starting from nothing chosen, every pick of the first cycle is a new pot with its colour.
    std::set<int> picked{first};
    for (int i = 1; i < 9; ++i) {
        panel->randomColor();
        const int k = numberOf(panel->selectedSwatch);
        EXPECT_EQ(scene_.take(), std::vector<std::string>{colourOf(k)}) << "pick " << i;
        picked.insert(k);
    }
    EXPECT_EQ(picked, expected);
    EXPECT_TRUE(panel->colorBag.empty());

    // The next call refills the bag, and so on for later cycles.
    for (int cycle = 0; cycle < 4; ++cycle) {
        picked.clear();
        for (int i = 0; i < 9; ++i) {
            panel->randomColor();
            picked.insert(numberOf(panel->selectedSwatch));
            if (i == 0) {
                EXPECT_EQ(panel->colorBag.size(), 8u);
            }
        }
        EXPECT_EQ(picked, expected) << "cycle " << cycle;
    }
    EXPECT_TRUE(panel->autoRandom);
    EXPECT_EQ(sceneHeard, 0);
}

TEST_F(UIFillSelectTest, RandomPickOfTheChosenPotIsSilentButUsesItsTurn) {
    // Replays the shared generator to learn the first draw (an index into the fresh bag of
    // positions 1 ... 9), then makes that pot the chosen one before drawing for real.
    Random::get(0, 0);  // seeds once, so the reseed below is not overridden
    srand48(4242);
    const int drawn = Random::get(0, 8) + 1;
    srand48(4242);
    panel->onSelectPen(panel->swatches[drawn]);
    scene_.take();
    takeEffects();

    panel->randomColor();
    EXPECT_TRUE(scene_.take().empty());
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_EQ(panel->selectedSwatch, panel->swatches[drawn]);
    EXPECT_EQ(panel->colorBag.size(), 8u);
    for (int left : panel->colorBag) EXPECT_NE(left, drawn);
}

TEST_F(UIFillSelectTest, DeletedPanelLeavesEveryTouchToTheScene) {
    const Vec2 at = centreOf(swatch(3));
    panel.reset();
    tap(at);
    EXPECT_TRUE(scene_.take().empty());
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_EQ(sceneHeard, 1);
}

}  // namespace
