// Setup pose: bone world transforms through a chain, attachment quads with stripped borders, and
// texture coordinates that show a turned region upright.
#include <gtest/gtest.h>

#include <cmath>

#include "SkeletonFixtures.h"
#include "engine/skeleton/Skeleton.h"

using engine::RegionAttachment;
using engine::Skeleton;
using engine::Vec2;

namespace {

void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST(PoseTest, BoneChainComposesTranslateRotateScale) {
    // root turns 90 degrees and stretches x by 2; arm turns back and stretches its y by 3, which
    // in world space stretches y by 6; hand turns 30 degrees inside that stretch.
    const char* json = R"({"bones": [
      {"name": "root", "x": 10, "y": 20, "rotation": 90, "scaleX": 2},
      {"name": "arm", "parent": "root", "x": 5, "rotation": -90, "scaleY": 3},
      {"name": "hand", "parent": "arm", "x": 2, "y": 1, "rotation": 30}
    ]})";
    auto data = engine::readSkeletonJson(json, skeltest::fixtureAtlas(), 1.0f, "chain");
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    const engine::AffineTransform& root = skeleton.findBone("root")->world;
    const engine::AffineTransform& arm = skeleton.findBone("arm")->world;
    const engine::AffineTransform& hand = skeleton.findBone("hand")->world;
    expectNear(root.apply(Vec2{1, 0}), Vec2{10, 22}, "root x axis");
    expectNear(root.apply(Vec2{0, 1}), Vec2{9, 20}, "root y axis");
    expectNear(arm.apply(Vec2{0, 0}), Vec2{10, 30}, "arm origin");
    expectNear(arm.apply(Vec2{1, 1}), Vec2{11, 36}, "arm (1, 1)");
    expectNear(hand.apply(Vec2{0, 0}), Vec2{12, 36}, "hand origin");
    const float c = std::cos(engine::degreesToRadians(30));
    expectNear(hand.apply(Vec2{1, 0}), Vec2{12 + c, 39}, "hand x axis");
    expectNear(hand.apply(Vec2{0, 1}), Vec2{11.5f, 36 + 6 * c}, "hand y axis");

    // Moving a bone and updating carries its children along.
    skeleton.bones()[0].x = 0;
    skeleton.updateWorldTransforms();
    expectNear(skeleton.findBone("hand")->world.apply(Vec2{0, 0}), Vec2{2, 36}, "hand after root moved");
}

TEST(PoseTest, AttachmentQuadFollowsPlacementBoneAndStrippedBorder) {
    // "trim" stores 4 x 2 pixels of a 10 x 8 image, 1 from the left and 3 from the bottom. The
    // attachment shows that image at 20 x 16, turned 90 degrees, centred at (5, 0) on a bone
    // that sits at (100, 0) and doubles its x.
    auto atlas = engine::Atlas::parse(
        "p.png\nsize: 16,16\ntrim\nxy: 0,0\nsize: 4,2\norig: 10,8\noffset: 1,3\n", "", "t");
    const char* json = R"({"bones": [{"name": "root", "x": 100, "scaleX": 2}],
      "slots": [{"name": "s", "bone": "root", "attachment": "trim"}],
      "skins": {"default": {"s": {"trim": {"x": 5, "rotation": 90, "width": 20, "height": 16}}}}})";
    auto data = engine::readSkeletonJson(json, atlas, 1.0f, "trim");
    ASSERT_NE(data, nullptr);
    const RegionAttachment& trim = *data->slots[0].attachment;
    // Unturned, the stored pixels span x -8 ... 0 and y -2 ... 2 of the centred 20 x 16 image;
    // turning by 90 degrees maps (x, y) to (-y, x), then (5, 0) is added.
    expectNear(trim.corners()[RegionAttachment::kBottomLeft], Vec2{7, -8}, "bottom-left");
    expectNear(trim.corners()[RegionAttachment::kBottomRight], Vec2{7, 0}, "bottom-right");
    expectNear(trim.corners()[RegionAttachment::kTopRight], Vec2{3, 0}, "top-right");
    expectNear(trim.corners()[RegionAttachment::kTopLeft], Vec2{3, -8}, "top-left");

    Skeleton skeleton(data);
    auto world = trim.worldVertices(skeleton.bones()[0].world);
    expectNear(world[RegionAttachment::kBottomLeft], Vec2{114, -8}, "world bottom-left");
    expectNear(world[RegionAttachment::kTopRight], Vec2{106, 0}, "world top-right");
    engine::Rect bounds = skeleton.bounds();
    EXPECT_NEAR(bounds.minX(), 106, 1e-4f);
    EXPECT_NEAR(bounds.maxX(), 114, 1e-4f);
    EXPECT_NEAR(bounds.minY(), -8, 1e-4f);
    EXPECT_NEAR(bounds.maxY(), 0, 1e-4f);
}

// Paints a 3 x 2 image onto a page, upright or turned clockwise as the atlas describes, then maps
// each image pixel's centre through the attachment quad's texture coordinates back onto the page:
// every pixel must find itself, which is what drawing the quad upright means.
TEST(PoseTest, TextureCoordinatesShowUprightAndTurnedRegionsUpright) {
    const int kImageW = 3, kImageH = 2, kPageW = 8, kPageH = 4;
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "upright");
        std::string atlasText = std::string("p.png\nsize: 8,4\nr\nxy: 4,1\nsize: 3,2\nrotate: ") +
                                (turned ? "true" : "false") + "\n";
        auto atlas = engine::Atlas::parse(atlasText, "", "t");
        ASSERT_NE(atlas, nullptr);
        const engine::AtlasRegion& region = *atlas->findRegion("r");
        int page[kPageH][kPageW] = {};
        for (int py = 0; py < kImageH; ++py) {
            for (int px = 0; px < kImageW; ++px) {
                int label = 1 + py * kImageW + px;
                // Turning clockwise sends image (px, py) (rows top first) to (H - 1 - py, px).
                if (turned) {
                    page[region.y + px][region.x + (kImageH - 1 - py)] = label;
                } else {
                    page[region.y + py][region.x + px] = label;
                }
            }
        }
        engine::RegionPlacement placement;
        placement.width = kImageW;
        placement.height = kImageH;
        RegionAttachment quad("r", region, placement, {});
        const auto& uv = quad.uvs();
        for (int py = 0; py < kImageH; ++py) {
            for (int px = 0; px < kImageW; ++px) {
                // Fractions across the quad, from its bottom-left corner (y up).
                float s = (px + 0.5f) / kImageW;
                float t = 1.0f - (py + 0.5f) / kImageH;
                Vec2 bl = uv[RegionAttachment::kBottomLeft];
                Vec2 at = bl + (uv[RegionAttachment::kBottomRight] - bl) * s +
                          (uv[RegionAttachment::kTopLeft] - bl) * t;
                int column = static_cast<int>(std::floor(at.x * kPageW));
                int row = static_cast<int>(std::floor(at.y * kPageH));
                ASSERT_TRUE(column >= 0 && column < kPageW && row >= 0 && row < kPageH);
                EXPECT_EQ(page[row][column], 1 + py * kImageW + px) << "pixel " << px << "," << py;
            }
        }
    }
}

TEST(PoseTest, ScaleArgumentScalesAttachmentsAndBones) {
    auto full = skeltest::fixtureSkeleton();
    auto half = engine::readSkeletonJson(skeltest::skeletonJson(), skeltest::fixtureAtlas(), 0.5f, "half");
    ASSERT_NE(full, nullptr);
    ASSERT_NE(half, nullptr);
    Skeleton big(full), small(half);
    engine::Rect a = big.bounds(), b = small.bounds();
    EXPECT_NEAR(b.minX(), a.minX() * 0.5f, 1e-4f);
    EXPECT_NEAR(b.maxY(), a.maxY() * 0.5f, 1e-4f);
    EXPECT_NEAR(b.size.width, a.size.width * 0.5f, 1e-4f);
}

}  // namespace
