// The window's uniform fit: where the frame goes at any window shape, and touches mapped back
// through it, with the bars taking no touch.
#include <gtest/gtest.h>

#include "host/desktop/Letterbox.h"

namespace {

using qzhost::fitUniformly;
using qzhost::Viewport;

constexpr engine::Size kDesign{1334, 750};

TEST(Letterbox, TheFrameKeepsItsShapeCentredBetweenBars) {
    struct Case {
        int windowW, windowH;
        Viewport want;
    };
    const Case cases[] = {
        {1334, 750, {0, 0, 1334, 750}},      // the design size: no bars
        {667, 375, {0, 0, 667, 375}},        // same shape, smaller
        {800, 600, {0, 75, 800, 450}},       // 4:3: bars above and below
        {2560, 1080, {319, 0, 1921, 1080}},  // 21:9: bars left and right (1334 * 1080 / 750 = 1921)
        {1000, 1000, {0, 219, 1000, 562}},   // square: 1000 * 750 / 1334 = 562.2
        {1, 1, {0, 0, 1, 1}},                // never empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        const Viewport v = fitUniformly(1334, 750, c.windowW, c.windowH);
        EXPECT_EQ(v.x, c.want.x);
        EXPECT_EQ(v.y, c.want.y);
        EXPECT_EQ(v.width, c.want.width);
        EXPECT_EQ(v.height, c.want.height);
        // One scale for both axes (within a pixel of rounding).
        EXPECT_NEAR(v.width * 750.0 / 1334.0, v.height, 1.0);
    }
}

TEST(Letterbox, TouchesMapThroughTheSameFitAndBarsTakeNone) {
    struct Case {
        int windowW, windowH;
        float x, y;      // window pixels, origin top-left
        bool onPicture;  // false: on a bar
        engine::Vec2 design;
    };
    const Case cases[] = {
        {800, 600, 400, 300, true, {667, 375}},  // the middle is the middle
        {800, 600, 0, 75, true, {0, 750}},       // the picture's top-left corner
        {800, 600, 400, 74, false, {}},          // the bar above it
        {800, 600, 400, 525, false, {}},         // the bar below (the picture ends at 524)
        {2560, 1080, 319, 1080 - 1, true, {0, 750.0f / 1080}},
        {2560, 1080, 318, 540, false, {}},   // the left bar
        {2560, 1080, 2240, 540, false, {}},  // the right bar starts at 319 + 1921
        {2560, 1080, 1279.5f, 540, true, {667, 375}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH) + " at " +
                     std::to_string(c.x) + "," + std::to_string(c.y));
        const Viewport v = fitUniformly(1334, 750, c.windowW, c.windowH);
        const std::optional<engine::Vec2> at = qzhost::touchStartToDesign(v, kDesign, c.x, c.y);
        ASSERT_EQ(at.has_value(), c.onPicture);
        if (!at) continue;
        EXPECT_NEAR(at->x, c.design.x, 0.01f);
        EXPECT_NEAR(at->y, c.design.y, 0.01f);
    }
}

TEST(Letterbox, AFingerThatSlidesOntoABarIsStillFollowed) {
    const Viewport v = fitUniformly(1334, 750, 800, 600);
    const engine::Vec2 below = qzhost::windowToDesign(v, kDesign, 400, 600);
    EXPECT_NEAR(below.x, 667, 0.01f);
    EXPECT_NEAR(below.y, -75 * 750.0f / 450, 0.01f) << "beyond the picture's bottom edge, in design points";
}

}  // namespace
