// The easing curves and the eased actions that use them.
#include <functional>
#include <string>
#include <vector>

#include "ActionTestScene.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

// Checks the easing curves first as plain functions of t from 0 to 1, then through actions stepped
// at 60 frames per second. The table compares each curve with values worked out by hand, exactly
// at the two ends and within 1e-9 between them. The second test reuses some of those numbers: an
// eased action's value should be its start plus the distance times the curve's result, while its
// duration stays that of the action it wraps.
TEST(Easing, CurvesMatchTheirDefinitions) {
    struct Case {
        std::string name;
        std::function<double(double)> curve;
        double t, expected;
    };
    const auto bounce = [](double t) { return easing::bounceOut(t); };
    // The period is fixed in a wrapper so that every curve fits the table's one-argument
    // signature.
    const auto elastic03 = [](double t) { return easing::elasticOut(t, 0.3); };
    const auto elastic02 = [](double t) { return easing::elasticOut(t, 0.2); };
    // Some rows worked out: bounce at 0.2 is (2.75 × 0.2)² = 0.3025; elastic with period 0.3 at
    // 0.1 is 1 + 0.5 × sin(30°) = 1.25; ease-out at 0.25 with rate 2 is the square root, 0.5.
    const std::vector<Case> cases = {
        {"bounce start", bounce, 0.0, 0.0},
        {"bounce first fall", bounce, 0.2, 0.3025},
        {"bounce lands", bounce, 1.0 / 2.75, 1.0},
        {"bounce first hop", bounce, 0.5, 0.765625},
        {"bounce second hop", bounce, 0.8, 0.94},
        {"bounce third hop", bounce, 0.95, 0.98453125},
        {"bounce end", bounce, 1.0, 1.0},
        {"elastic start", elastic03, 0.0, 0.0},
        {"elastic overshoot", elastic03, 0.1, 1.25},
        {"elastic undershoot", elastic03, 0.25, 1.0 - 0.5 * std::pow(2.0, -2.5)},
        {"elastic settling", elastic03, 0.5, 1.015625},
        {"elastic end", elastic03, 1.0, 1.0},
        {"elastic short period", elastic02, 0.1, 1.5},
        {"ease-out rate 2", [](double t) { return easing::easeOut(t, 2.0); }, 0.25, 0.5},
        {"ease-out rate 3", [](double t) { return easing::easeOut(t, 3.0); }, 0.125, 0.5},
        {"ease-out rate 1 is linear", [](double t) { return easing::easeOut(t, 1.0); }, 0.3, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double value = c.curve(c.t);
        if (c.t == 0.0 || c.t == 1.0) {
            EXPECT_EQ(value, c.expected);  // the ends are exact, not merely close
        } else {
            EXPECT_NEAR(value, c.expected, 1e-9);
        }
    }
}

using EasedActions = ActionTestScene;

TEST_F(EasedActions, EasingShapesTheWrappedActionAndKeepsItsLength) {
    Node* bouncing = addNode();
    Node* elastic = addNode();
    Node* fading = addNode();
    Node* slowing = addNode();
    // Fading from 0 to 250, the curve's 1.25 at t = 0.1 asks for 312.5, more than opacity can
    // hold.
    fading->setOpacity(0);
    bouncing->runAction(EaseBounceOut::create(MoveTo::create(1.0f, {100, 0})));
    elastic->runAction(EaseElasticOut::create(ScaleTo::create(1.2f, 1.2f)));  // default period 0.3
    fading->runAction(EaseElasticOut::create(FadeTo::create(1.0f, 250)));
    slowing->runAction(EaseOut::create(MoveBy::create(1.0f, {100, 0}), 2.0f));

    frames(6);  // t = 0.1: the elastic fade overshoots 250 and is held at 255
    EXPECT_EQ(fading->opacity(), 255);
    frames(6);  // t = 0.2 (the scale: 1/6 of 1.2 s)
    EXPECT_NEAR(bouncing->position().x, 30.25f, 1e-3f);
    EXPECT_NEAR(elastic->scale(), 1.0f + 0.2f * static_cast<float>(easing::elasticOut(1.0 / 6.0, 0.3)),
                1e-5f);
    // Scale has no such upper limit: here it stands at about 1.26, beyond its target of 1.2.
    EXPECT_GT(elastic->scale(), 1.2f);
    frames(3);  // t = 0.25
    EXPECT_NEAR(slowing->position().x, 50.0f, 1e-3f);

    // Brings the count to frame 59, the last one in which the one-second actions still run.
    frames(44);
    EXPECT_EQ(bouncing->numberOfRunningActions(), 1u);
    frames(1);  // frame 60
    EXPECT_EQ(bouncing->position(), Vec2(100, 0));
    EXPECT_EQ(slowing->position(), Vec2(100, 0));
    EXPECT_EQ(fading->opacity(), 250);
    EXPECT_EQ(bouncing->numberOfRunningActions(), 0u);
    frames(12);  // frame 72
    EXPECT_EQ(elastic->scale(), 1.2f);
    EXPECT_EQ(elastic->numberOfRunningActions(), 0u);
}

}  // namespace
