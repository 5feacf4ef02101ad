// Sampling animations at chosen times against poses worked out by hand: the fixture's bone "b"
// has setup x 10, y 0, rotation 10, scale (2, 1); slot "s" shows "a1", slot "t" shows "t1".
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SkeletonFixtures.h"
#include "engine/skeleton/Skeleton.h"

using engine::Animation;
using engine::Bone;
using engine::Skeleton;

namespace {

const char* kAnimations = R"({
  "linear": {"bones": {"b": {
    "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}],
    "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 10, "y": -20}],
    "scale": [{"time": 0}, {"time": 1, "x": 3, "y": 0.5}]
  }}},
  "stepped": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 90}]}}},
  "bezier": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0, "curve": [0, 1, 1, 1]}, {"time": 1, "angle": 100}]}}},
  "bezierSplit": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0, "curve": 0, "c2": 1, "c3": 1}, {"time": 1, "angle": 100}]}}},
  "wrap": {"bones": {"b": {"rotate": [{"time": 0, "angle": 170}, {"time": 1, "angle": -170}, {"time": 2, "angle": 170}]}}},
  "late": {"bones": {"b": {"translate": [{"time": 1, "x": 4}]}}},
  "swap": {"slots": {"s": {"attachment": [{"time": 0.5, "name": "a2"}, {"time": 1, "name": null}]}}},
  "tint": {"slots": {"s": {"color": [{"time": 0, "color": "ff000080"}, {"time": 1, "color": "0000ffff"}]}}},
  "order": {"drawOrder": [{"time": 0.5, "offsets": [{"slot": "s", "offset": 1}]}, {"time": 1}]}
})";

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = skeltest::fixtureSkeleton(kAnimations);
        ASSERT_NE(data_, nullptr);
        skeleton_ = std::make_unique<Skeleton>(data_);
    }

    // The pose of `name` at `time`, over the setup pose.
    Skeleton& poseAt(const char* name, float time) {
        const Animation* animation = data_->findAnimation(name);
        EXPECT_NE(animation, nullptr) << name;
        skeleton_->setToSetupPose();
        if (animation) animation->apply(*skeleton_, time);
        skeleton_->updateWorldTransforms();
        return *skeleton_;
    }
    Bone& b() { return skeleton_->bones()[1]; }

    std::shared_ptr<const engine::SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
};

// Angles compared on the circle.
::testing::AssertionResult sameAngle(float actual, float expected) {
    float difference = std::remainder(actual - expected, 360.0f);
    if (std::fabs(difference) < 1e-3f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " degrees";
}

TEST_F(AnimationTest, LinearKeysOffsetTheSetupPose) {
    poseAt("linear", 0.5f);
    EXPECT_FLOAT_EQ(b().rotation, 55);  // 10 + 45
    EXPECT_FLOAT_EQ(b().x, 12.5f);      // 10 + 2.5
    EXPECT_FLOAT_EQ(b().y, -5);
    EXPECT_FLOAT_EQ(b().scaleX, 4);  // 2 * 2
    EXPECT_FLOAT_EQ(b().scaleY, 0.75f);
    // The world transform follows: b's x axis has length 4 and points 55 degrees up.
    engine::Vec2 axis = b().world.applyToVector({1, 0});
    EXPECT_NEAR(axis.x, 4 * std::cos(engine::degreesToRadians(55)), 1e-4f);
    EXPECT_NEAR(axis.y, 4 * std::sin(engine::degreesToRadians(55)), 1e-4f);

    // Past its last key a timeline holds it.
    poseAt("linear", 1.5f);
    EXPECT_FLOAT_EQ(b().rotation, 100);
    EXPECT_FLOAT_EQ(b().scaleX, 6);
    EXPECT_FLOAT_EQ(b().x, 17.5f);
}

TEST_F(AnimationTest, CurvesShapeTheChangeBetweenKeys) {
    EXPECT_FLOAT_EQ(poseAt("stepped", 0.99f).bones()[1].rotation, 10);
    EXPECT_FLOAT_EQ(poseAt("stepped", 1.0f).bones()[1].rotation, 100);
    // Control points (0, 1) and (1, 1): x(t) = 3t^2 - 2t^3 reaches 0.15625 at t = 0.25, where
    // y(t) = 0.578125. Both ways of writing the curve must agree.
    for (const char* name : {"bezier", "bezierSplit"}) {
        EXPECT_NEAR(poseAt(name, 0.15625f).bones()[1].rotation, 10 + 57.8125f, 1e-2f) << name;
        EXPECT_NEAR(poseAt(name, 0.5f).bones()[1].rotation, 10 + 87.5f, 1e-2f) << name;
    }
}

TEST_F(AnimationTest, RotationTakesTheShorterWayRound) {
    // 170 -> -170 passes through 180, not through 0; and back again the same way.
    EXPECT_TRUE(sameAngle(poseAt("wrap", 0.25f).bones()[1].rotation, 10 + 175));
    EXPECT_TRUE(sameAngle(poseAt("wrap", 0.5f).bones()[1].rotation, 10 + 180));
    EXPECT_TRUE(sameAngle(poseAt("wrap", 1.0f).bones()[1].rotation, 10 - 170));
    EXPECT_TRUE(sameAngle(poseAt("wrap", 1.75f).bones()[1].rotation, 10 + 175));
}

TEST_F(AnimationTest, BeforeTheFirstKeyTheSetupPoseShows) {
    EXPECT_FLOAT_EQ(poseAt("late", 0.5f).bones()[1].x, 10);
    EXPECT_FLOAT_EQ(poseAt("late", 1.0f).bones()[1].x, 14);
}

TEST_F(AnimationTest, AttachmentKeysSwitchWhatASlotShows) {
    struct Step {
        float time;
        const char* shown;
    };
    for (Step step :
         {Step{0.25f, "a1"}, Step{0.5f, "a2"}, Step{0.9f, "a2"}, Step{1.0f, nullptr}, Step{3.0f, nullptr}}) {
        const engine::RegionAttachment* shown = poseAt("swap", step.time).slots()[0].attachment;
        if (step.shown) {
            ASSERT_NE(shown, nullptr) << step.time;
            EXPECT_EQ(shown->name(), step.shown) << step.time;
        } else {
            EXPECT_EQ(shown, nullptr) << step.time;
        }
    }
    // The setup pose brings the first attachment back.
    skeleton_->setToSetupPose();
    EXPECT_EQ(skeleton_->slots()[0].attachment->name(), "a1");
}

TEST_F(AnimationTest, ColourKeysInterpolateAllFourChannels) {
    engine::SkeletonColor c = poseAt("tint", 0.5f).slots()[0].color;
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, 0.0f, 1e-5f);
    EXPECT_NEAR(c.b, 0.5f, 1e-5f);
    EXPECT_NEAR(c.a, (128.0f / 255 + 1.0f) / 2, 1e-5f);
    EXPECT_EQ(poseAt("tint", 0.0f).slots()[1].color, engine::SkeletonColor{});  // other slots untouched
}

TEST_F(AnimationTest, DrawOrderKeysReorderSlotsAndEmptyKeysRestoreIt) {
    EXPECT_EQ(poseAt("order", 0.25f).drawOrder(), (std::vector<int>{0, 1}));
    EXPECT_EQ(poseAt("order", 0.5f).drawOrder(), (std::vector<int>{1, 0}));
    EXPECT_EQ(poseAt("order", 1.0f).drawOrder(), (std::vector<int>{0, 1}));
}

TEST(DrawOrderTest, OffsetsMoveNamedSlotsAndOthersKeepTheirOrder) {
    // Slots 0..4; "s1" moves 2 later, "s4" moves 3 earlier: s1 lands at 3, s4 at 1, and s0, s2,
    // s3 fill places 0, 2, 4 in their setup order.
    const char* json = R"({"bones": [{"name": "root"}],
      "slots": [{"name": "s0", "bone": "root"}, {"name": "s1", "bone": "root"}, {"name": "s2", "bone": "root"},
                {"name": "s3", "bone": "root"}, {"name": "s4", "bone": "root"}],
      "animations": {"shuffle": {"drawOrder": [{"offsets": [{"slot": "s4", "offset": -3}, {"slot": "s1", "offset": 2}]}]}}})";
    auto data = engine::readSkeletonJson(json, skeltest::fixtureAtlas(), 1.0f, "order");
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    data->findAnimation("shuffle")->apply(skeleton, 0.0f);
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 4, 2, 1, 3}));
}

}  // namespace
