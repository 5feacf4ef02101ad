// The colouring scene on the real pack, driven by real touches: a tap tints exactly the region
// that shows under the finger (falling through the transparent corners of the regions above, the
// upper one winning where two overlap), also once the picture is pinched, zoomed and dragged; short wobbles still tap while longer moves
// drag; the zoom keeps to 1 ... 4; and a visit reports the picture's events to the host, with the
// congratulation once when the last region takes a colour.
#include <cmath>
#include <string>
#include <vector>

#include "game/colouring/UIFillSelect.h"
#include "game/core/VkHelper.h"
#include "engine/ui/Widget.h"
#include "tests/game/colouring/FillSceneFixture.h"

namespace {

using engine::Color3B;
using engine::TouchPhase;
using fill::HostCall;
using fill::Vec2;

class FillColorSceneTest : public fill::FillSceneTest {
protected:
    std::vector<Color3B> whiteColours() const {
        return std::vector<Color3B>(shapes.size(), Color3B::white());
    }
    // A point where region `upper` lies in its box but is transparent, and region `lower` below it
    // shows alone and white. Sets both; false when the picture has no such place.
    bool fallThroughPoint(const engine::RenderTarget& shot, int& upper, int& lower, Vec2& at) const {
        const int k = static_cast<int>(shapes.size());
        return forOpenPoints([&](Vec2 p) {
            if (rgbAt(shot, p) != Color3B::white()) return false;
            for (upper = k; upper >= 2; --upper) {
                if (!insideBox(upper, p) || alphaAt(upper, p) != 0) continue;
                lower = upper - 1;
                while (lower >= 1 && alphaAt(lower, p) == 0) --lower;
                if (lower >= 1 && alphaAt(lower, p) == 255 && !coveredAbove(lower, p)) {
                    at = p;
                    return true;
                }
            }
            return false;
        });
    }
    // A point where region `top` shows opaque and white over another opaque region. Sets `top`;
    // false when no two regions of the picture overlap in the open.
    bool overlapPoint(const engine::RenderTarget& shot, int& top, Vec2& at) const {
        const int k = static_cast<int>(shapes.size());
        return forOpenPoints([&](Vec2 p) {
            if (rgbAt(shot, p) != Color3B::white()) return false;
            for (top = k; top >= 2; --top) {
                if (alphaAt(top, p) != 255 || coveredAbove(top, p)) continue;
                for (int below = 1; below <= k; ++below) {
                    if (below == top || sprite(below)->localZOrder() > sprite(top)->localZOrder()) continue;
                    if (alphaAt(below, p) == 255) {
                        at = p;
                        return true;
                    }
                }
            }
            return false;
        });
    }
    // A point inside some region's box where no region is opaque.
    bool emptyPoint(Vec2& at) const {
        const int k = static_cast<int>(shapes.size());
        return forOpenPoints([&](Vec2 p) {
            bool boxed = false;
            for (int i = 1; i <= k; ++i) {
                if (alphaAt(i, p) != 0) return false;
                boxed = boxed || insideBox(i, p);
            }
            at = p;
            return boxed;
        });
    }
};

TEST_F(FillColorSceneTest, OpeningReportsThePictureAndShowsItUncolouredUntilTheMasksAreRead) {
    EXPECT_EQ(take(), (std::vector<HostCall>{{"level", level, "1"}, {"ad", "3", "0"}}));
    EXPECT_EQ(fillScene->colors, whiteColours());
    EXPECT_GE(shapes.size(), 6u);

    // Taps in the first tenth of a second are ignored: the masks are not read yet.
    const Vec2 at = ownPoint(1, *render());
    ASSERT_GE(at.x, 0);
    tap(at);
    EXPECT_FALSE(fillScene->ready);
    EXPECT_EQ(fillScene->colors, whiteColours());

    waitReady();
    tap(at);
    EXPECT_NE(fillScene->colors[0], Color3B::white());
    EXPECT_TRUE(take().empty());
}

TEST_F(FillColorSceneTest, TapFillsExactlyTheRegionUnderTheFinger) {
    waitReady();
    // The undo button brightens after the first fill; only the picture is looked at here.
    engine::findWidgetByName(fillScene->rootPanel, "Panel_history")->setVisible(false);
    for (int i = 1; i <= static_cast<int>(shapes.size()); i += 2) {
        SCOPED_TRACE(shapes[i - 1].name);
        const auto before = render();
        const Vec2 at = ownPoint(i, *before);
        ASSERT_GE(at.x, 0) << "no visible white pixel to tap";
        const Color3B colour = fillScene->fillColor;
        std::vector<Color3B> expected = fillScene->colors;
        expected[i - 1] = colour;

        tap(at);
        EXPECT_EQ(fillScene->colors, expected);
        EXPECT_EQ(sprite(i)->color(), colour);
        const auto after = render();
        EXPECT_EQ(rgbAt(*after, at), colour);
        // Every pixel that changed belongs to region i.
        int changed = 0, stray = 0;
        // Left of the pots, which swell as the next random colour is chosen.
        for (int y = 0; y < 750; ++y) {
            for (int x = 0; x < 1080; ++x) {
                if (before->pixelAt(x, y) == after->pixelAt(x, y)) continue;
                ++changed;
                stray += alphaAt(i, {x + 0.5f, y + 0.5f}) == 0;
            }
        }
        EXPECT_GE(changed, 150);
        EXPECT_EQ(stray, 0);
    }
}

TEST_F(FillColorSceneTest, TransparentCornerOfAnUpperRegionPassesTheTapToTheRegionBelow) {
    waitReady();
    int upper = 0, lower = 0;
    Vec2 at;
    ASSERT_TRUE(fallThroughPoint(*render(), upper, lower, at));
    const Color3B colour = fillScene->fillColor;
    tap(at);
    EXPECT_EQ(fillScene->colors[lower - 1], colour) << shapes[lower - 1].name;
    EXPECT_EQ(fillScene->colors[upper - 1], Color3B::white()) << shapes[upper - 1].name;
    EXPECT_EQ(rgbAt(*render(), at), colour);

    // Inside a region's box where no region is opaque, a tap changes nothing.
    const std::vector<Color3B> colours = fillScene->colors;
    Vec2 empty;
    ASSERT_TRUE(emptyPoint(empty));
    tap(empty);
    EXPECT_EQ(fillScene->colors, colours);
}

TEST_F(FillColorSceneTest, TapsHitTheRightRegionAfterPinchAndDrag) {
    waitReady();
    // Spreading two fingers from 200 to 400 points apart doubles the zoom; their drags cancel out.
    touches(TouchPhase::Began, {{1, {507, 375}}, {2, {707, 375}}});
    touches(TouchPhase::Moved, {{1, {407, 375}}, {2, {807, 375}}});
    touches(TouchPhase::Ended, {{1, {407, 375}}, {2, {807, 375}}});
    EXPECT_FLOAT_EQ(fillScene->zoom, 2.0f);
    EXPECT_FLOAT_EQ(fillScene->picture->scale(), 2.0f);
    EXPECT_EQ(fillScene->picture->position(), fillScene->homePos);
    EXPECT_EQ(fillScene->colors, whiteColours()) << "a pinch is no tap";

    // One finger drags the picture by (40, -24).
    touches(TouchPhase::Began, {{1, {300, 300}}});
    for (int step = 1; step <= 4; ++step)
        touches(TouchPhase::Moved, {{1, {300.0f + 10 * step, 300.0f - 6 * step}}});
    touches(TouchPhase::Ended, {{1, {340, 276}}});
    EXPECT_EQ(fillScene->picture->position(), fillScene->homePos + Vec2(40, -24));
    EXPECT_EQ(fillScene->colors, whiteColours()) << "a drag is no tap";

    const auto shot = render();
    int upper = 0, lower = 0, top = 0;
    Vec2 corner, overlap;
    ASSERT_TRUE(fallThroughPoint(*shot, upper, lower, corner));
    ASSERT_TRUE(overlapPoint(*shot, top, overlap));

    std::vector<Color3B> expected = whiteColours();
    const Color3B first = fillScene->fillColor;
    tap(corner);
    expected[lower - 1] = first;
    EXPECT_EQ(fillScene->colors, expected) << "fall-through at zoom 2";
    EXPECT_EQ(rgbAt(*render(), corner), first);

    const Color3B second = fillScene->fillColor;
    tap(overlap);
    expected[top - 1] = second;
    EXPECT_EQ(fillScene->colors, expected) << "the upper of two overlapping regions at zoom 2";
    EXPECT_EQ(rgbAt(*render(), overlap), second);
}

TEST_F(FillColorSceneTest, ShortWobblesStillTapWhileLongerMovesDrag) {
    waitReady();
    const Vec2 home = fillScene->homePos;
    struct Case {
        const char* what;
        std::vector<float> moves;  // successive rightward moves of one finger, in points
        bool fills;
        float dragged;  // how far the picture ends up moved
    };
    const Case cases[] = {
        {"one move of 5.9", {5.9f}, true, 0},
        {"one move of 6", {6.0f}, false, 6},
        {"five moves of 1.5 count 1 each", {1.5f, 1.5f, 1.5f, 1.5f, 1.5f}, true, 0},
        {"the sixth move of 1.5 drags", {1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f}, false, 1.5f},
    };
    int region = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillScene->picture->setPosition(home);
        const Vec2 at = ownPoint(region, *render());
        ASSERT_GE(at.x, 0);
        float total = 0;
        for (float m : c.moves) total += m;
        // Ends on the region's point, so a tap lands there.
        Vec2 finger = at - Vec2(total, 0);
        touches(TouchPhase::Began, {{1, finger}});
        for (float m : c.moves) {
            finger = finger + Vec2(m, 0);
            touches(TouchPhase::Moved, {{1, finger}});
        }
        touches(TouchPhase::Ended, {{1, finger}});
        EXPECT_EQ(fillScene->colors[region - 1] != Color3B::white(), c.fills);
        EXPECT_NEAR(fillScene->picture->position().x - home.x, c.dragged, 1e-4f);
        EXPECT_EQ(fillScene->moveAccum, 0);
        if (c.fills) ++region;
    }
}

TEST_F(FillColorSceneTest, FillsChangeTheColourUntilThePotIsChosenByHand) {
    waitReady();
    const auto shot = render();
    const Vec2 first = ownPoint(1, *shot), second = ownPoint(2, *shot), third = ownPoint(3, *shot);
    ASSERT_GE(std::fmin(first.x, std::fmin(second.x, third.x)), 0);
    const Color3B automatic = fillScene->fillColor;
    tap(first);
    EXPECT_EQ(fillScene->colors[0], automatic);
    EXPECT_NE(fillScene->fillColor, automatic) << "a new random pot after the fill";

    tap(fillScene->fillPanel->swatches[0]);
    const Color3B chosen = fillScene->fillPanel->swatches[0]->getChildByName("Image_color")->color();
    EXPECT_EQ(fillScene->fillColor, chosen);
    tap(second);
    tap(third);
    EXPECT_EQ(fillScene->colors[1], chosen);
    EXPECT_EQ(fillScene->colors[2], chosen);
    EXPECT_EQ(fillScene->fillColor, chosen);
}

TEST_F(FillColorSceneTest, ZoomKeepsBetweenOneAndFour) {
    waitReady();
    engine::Widget* bigger = engine::findWidgetByName(fillScene->rootPanel, "Image_bigger");
    engine::Widget* smaller = engine::findWidgetByName(fillScene->rootPanel, "Image_smaller");
    tap(smaller);
    EXPECT_FLOAT_EQ(fillScene->zoom, 1.0f);
    float expected = 1.0f;
    for (int press = 1; press <= 10; ++press) {
        tap(bigger);  // pressed again at once: the zoom buttons have no half-second lock
        expected = std::fmin(expected * 1.2f, 4.0f);
        EXPECT_FLOAT_EQ(fillScene->zoom, expected) << "press " << press;
        EXPECT_FLOAT_EQ(fillScene->picture->scale(), expected);
    }
    EXPECT_FLOAT_EQ(fillScene->zoom, 4.0f);
    tap(smaller);
    EXPECT_FLOAT_EQ(fillScene->zoom, 3.2f);

    // Pinches stop at the limits.
    touches(TouchPhase::Began, {{1, {600, 375}}, {2, {620, 375}}});
    touches(TouchPhase::Moved, {{1, {500, 375}}, {2, {720, 375}}});
    EXPECT_FLOAT_EQ(fillScene->zoom, 4.0f);
    touches(TouchPhase::Moved, {{1, {609, 375}}, {2, {611, 375}}});
    EXPECT_FLOAT_EQ(fillScene->zoom, 1.0f);
    // Both fingers on one spot, then apart: no ratio to zoom by, so that step is skipped.
    touches(TouchPhase::Moved, {{1, {610, 375}}, {2, {610, 375}}});
    touches(TouchPhase::Moved, {{1, {600, 375}}, {2, {620, 375}}});
    EXPECT_FLOAT_EQ(fillScene->zoom, 1.0f);
    EXPECT_FALSE(std::isnan(fillScene->picture->scale()));
    touches(TouchPhase::Ended, {{1, {600, 375}}, {2, {620, 375}}});
}

TEST_F(FillColorSceneTest, FillingEveryRegionCongratulatesOnce) {
    waitReady();
    take();
    const int k = static_cast<int>(shapes.size());
    std::vector<Vec2> points;
    for (int i = 1; i < k; ++i) {
        const Vec2 at = ownPoint(i, *render());
        ASSERT_GE(at.x, 0) << shapes[i - 1].name;
        points.push_back(at);
        tap(at);
        ASSERT_NE(fillScene->colors[i - 1], Color3B::white()) << shapes[i - 1].name;
    }
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(fillScene->completed);

    // White paints the last region but leaves it unfilled.
    const Vec2 last = ownPoint(k, *render());
    ASSERT_GE(last.x, 0);
    fillScene->changePenColor(Color3B::white());
    tap(last);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(fillScene->fillPanel->autoRandom, true);
    EXPECT_NE(fillScene->fillColor, Color3B::white()) << "a fresh random colour after the fill";

    tap(last);
    EXPECT_TRUE(fillScene->completed);
    EXPECT_EQ(take(), (std::vector<HostCall>{{"level", level, "2"}, {"ad", "1", "0"}}));
    EXPECT_NE(fillScene->getChildByTag(VkHelper::kTipTag), nullptr);

    director.runFor(4);  // the tip has gone
    ASSERT_EQ(fillScene->getChildByTag(VkHelper::kTipTag), nullptr);
    tap(points[0]);
    tap(last);
    EXPECT_NE(fillScene->colors[0], Color3B::white());
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(fillScene->getChildByTag(VkHelper::kTipTag), nullptr);
}

}  // namespace
