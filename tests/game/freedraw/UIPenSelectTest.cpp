// The pen panel on the two layouts that carry it (free drawing and guided drawing), driven by real
// touches: a chosen pen slides out and its layout colour reaches the canvas owner, the eraser and
// the pens take turns being out, the random choice works through every pen once per cycle, and a
// hidden or deleted panel hears nothing.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/widgets/PanelFixture.h"
#include "engine/events/TouchListeners.h"
#include "game/freedraw/UIPenSelect.h"

namespace {

using engine::Color3B;
using engine::Node;

std::string colourCall(Color3B c) {
    return "colour " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The canvas owner, recording what the panel tells it.
class RecordingCanvas : public IChangeColor {
public:
    void changePenColor(Color3B color) override { calls.push_back(colourCall(color)); }
    void setEraseState(E_ERASER state) override {
        calls.push_back(state == ERASER_ON ? "erase on" : "erase off");
    }
    // The calls since the last take.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
};

const std::vector<std::string> kOneClick{"music/button.mp3"};

class UIPenSelectTest : public panels::PanelTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        root = loadLayout(GetParam());
        ASSERT_NE(root, nullptr);
        panel = std::make_unique<UIPenSelect>(root, &canvas);
        ASSERT_EQ(panel->pens.size(), 10u);
        for (Node* pen : panel->pens) restX.push_back(pen->position().x);
        eraserX = panel->eraser->position().x;
    }
    // The panel goes first, while its layout is still on the scene, as in the scenes.
    void TearDown() override {
        panel.reset();
        PanelTest::TearDown();
    }

    Node* pen(int k) const { return panel->pens[k - 1]; }
    std::string penColour(int k) const { return colourCall(pen(k)->getChildByName("Image_color")->color()); }

    // Pen `out` (0: none) slid out, every other pen resting at its own x at scale 1.
    void expectColumn(int out) {
        EXPECT_EQ(panel->selectedPen, out ? pen(out) : nullptr);
        for (int k = 1; k <= 10; ++k) {
            if (k == out) {
                EXPECT_FLOAT_EQ(pen(k)->position().x, restX[k - 1] - 35) << "pen " << k;
            } else {
                EXPECT_FLOAT_EQ(pen(k)->position().x, restX[k - 1]) << "pen " << k;
                EXPECT_FLOAT_EQ(pen(k)->scale(), 1.0f) << "pen " << k;
            }
        }
    }
    // Lets the elastic enlargement settle and checks it.
    void expectEnlarged(Node* node) {
        director.runFor(1.3);
        EXPECT_NEAR(node->scale(), 1.2f, 1e-4f) << node->name();
    }

    engine::Widget* root = nullptr;
    RecordingCanvas canvas;
    std::unique_ptr<UIPenSelect> panel;
    std::vector<float> restX;
    float eraserX = 0;
};

TEST_P(UIPenSelectTest, TouchedPenSlidesOutAndSendsItsLayoutColour) {
    // The panel does not swallow: the scene's own handling hears every touch too.
    int sceneHeard = 0;
    auto* sceneListener = engine::TouchOneByOneListener::create();
    sceneListener->onBegan = [&](const engine::Touch&) {
        ++sceneHeard;
        return true;
    };
    director.eventDispatcher().addEventListenerWithFixedPriority(sceneListener, 1);

    std::set<std::string> colours;
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE("pen " + std::to_string(k));
        tap(pen(k));
        EXPECT_EQ(canvas.take(), std::vector<std::string>{penColour(k)});
        EXPECT_EQ(takeEffects(), kOneClick);
        expectColumn(k);
        expectEnlarged(pen(k));
        colours.insert(penColour(k));
    }
    EXPECT_EQ(colours.size(), 10u);
    EXPECT_TRUE(panel->userPicked);
    EXPECT_EQ(sceneHeard, 10);
    director.eventDispatcher().removeEventListener(sceneListener);
}

TEST_P(UIPenSelectTest, TouchingThePenThatIsOutOnlyCountsAsPicked) {
    panel->randomColor();
    EXPECT_FALSE(panel->userPicked);
    Node* out = panel->selectedPen;
    ASSERT_NE(out, nullptr);
    canvas.take();
    takeEffects();
    director.runFor(0.4);
    const float swing = out->scale();

    tap(out);
    EXPECT_TRUE(canvas.take().empty());
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_TRUE(panel->userPicked);
    EXPECT_EQ(panel->selectedPen, out);
    EXPECT_FLOAT_EQ(out->scale(), swing);
    expectEnlarged(out);  // the enlargement carries on undisturbed
}

TEST_P(UIPenSelectTest, EraserAndPensTakeTurnsBeingOut) {
    tap(pen(3));
    canvas.take();
    takeEffects();

    // Eraser on: it slides out and enlarges, the pen goes back into the column.
    tap(panel->eraser);
    EXPECT_EQ(canvas.take(), std::vector<std::string>{"erase on"});
    EXPECT_EQ(takeEffects(), kOneClick);
    EXPECT_TRUE(panel->eraserOn);
    EXPECT_FLOAT_EQ(panel->eraser->position().x, eraserX - 35);
    expectColumn(0);
    expectEnlarged(panel->eraser);

    // Eraser off again: back at rest, and no pen comes out by itself.
    tap(panel->eraser);
    EXPECT_EQ(canvas.take(), std::vector<std::string>{"erase off"});
    EXPECT_EQ(takeEffects(), kOneClick);
    EXPECT_FALSE(panel->eraserOn);
    EXPECT_FLOAT_EQ(panel->eraser->position().x, eraserX);
    EXPECT_FLOAT_EQ(panel->eraser->scale(), 1.0f);
    EXPECT_EQ(panel->eraser->numberOfRunningActions(), 0u);
    expectColumn(0);

    // A pen touched while the eraser is out puts the eraser away first.
    tap(panel->eraser);
    canvas.take();
    takeEffects();
    director.runFor(0.3);
    tap(pen(5));
    EXPECT_EQ(canvas.take(), (std::vector<std::string>{"erase off", penColour(5)}));
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{"music/button.mp3", "music/button.mp3"}));
    EXPECT_FALSE(panel->eraserOn);
    EXPECT_FLOAT_EQ(panel->eraser->position().x, eraserX);
    EXPECT_FLOAT_EQ(panel->eraser->scale(), 1.0f);
    expectColumn(5);
}

TEST_P(UIPenSelectTest, RandomChoiceUsesEveryPenOncePerCycle) {
    // From a column with nothing out every pick is a new pen, so the first cycle sends ten colours.
    std::set<std::string> sent;
    for (int i = 0; i < 10; ++i) {
        panel->randomColor();
        const std::vector<std::string> calls = canvas.take();
        ASSERT_EQ(calls.size(), 1u) << "pick " << i;
        sent.insert(calls[0]);
    }
    std::set<std::string> all;
    for (int k = 1; k <= 10; ++k) all.insert(penColour(k));
    EXPECT_EQ(sent, all);
    EXPECT_FALSE(panel->userPicked);

    // Later cycles too (a cycle may start with the pen that ended the last one, which stays out).
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::set<Node*> picked;
        for (int i = 0; i < 10; ++i) {
            panel->randomColor();
            picked.insert(panel->selectedPen);
        }
        EXPECT_EQ(picked.size(), 10u) << "cycle " << cycle;
    }

    // A pen chosen by touch does not leave the bag.
    tap(pen(1));
    EXPECT_EQ(panel->colorBag.size(), 10u);
}

TEST_P(UIPenSelectTest, HiddenPanelDeclinesTouchesButStillPicksAtRandom) {
    std::vector<engine::Vec2> formerly;
    for (Node* p : panel->pens) formerly.push_back(centreOf(p));
    panel->hide();
    EXPECT_FLOAT_EQ(engine::findWidgetByName(root, "Panel_pen")->position().x, 20000.0f);

    for (engine::Vec2 at : formerly) tap(at);
    EXPECT_TRUE(canvas.take().empty());
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_FALSE(panel->userPicked);
    EXPECT_EQ(panel->selectedPen, nullptr);

    panel->randomColor();
    EXPECT_EQ(canvas.take().size(), 1u);
}

TEST_P(UIPenSelectTest, DeletedPanelHearsNothing) {
    const engine::Vec2 penAt = centreOf(pen(2));
    const engine::Vec2 eraserAt = centreOf(panel->eraser);
    panel.reset();
    tap(penAt);
    tap(eraserAt);
    EXPECT_TRUE(canvas.take().empty());
    EXPECT_TRUE(takeEffects().empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, UIPenSelectTest, ::testing::Values("draw_scene.csb", "follow_scene.csb"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

}  // namespace
