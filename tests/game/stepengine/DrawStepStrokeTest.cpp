// DrawStep turning touches into strokes on pack picture 1's first step (the head), with the
// touches dispatched through the real event dispatcher to a listener that forwards them as the
// guided-drawing scene does: pen-coloured stamps along the path, nothing shown outside the piece's
// clip, the eraser, touches that draw nothing, overlapping pieces, and the stamp count per curve.
#include <algorithm>
#include <cstdlib>

#include "StepFixture.h"
#include "game/core/QzUIHelper.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::RefPtr;
using engine::TouchPhase;
using engine::Vec2;
using stepengine::StepEngineTest;
using stepengine::pixelsOf;

// (x, y) with y counted from the bottom, as the stroke points are.
Color4B at(const Image* image, int x, int y) { return image->pixelAt(x, image->height() - 1 - y); }

bool penRed(Color4B c) { return c.a > 128 && c.r > 128 && c.g < 40 && c.b < 40; }

class DrawStepStrokeTest : public StepEngineTest {
protected:
    void SetUp() override {
        StepEngineTest::SetUp();
        step = openPackPicture(1);
        ASSERT_TRUE(step->stepReady);
        routeTouchesTo(step.get());
        guide = step->guideRTs.at("pic_head").get();
        strokes = step->strokeRTs.at("pic_head");
        reference = step->guideImages.at("pic_head").get();
        side = guide->width();
    }

    // The scene point over pixel `local` of the head's square, at the step's zoom.
    Vec2 sceneOf(Vec2 local) const { return StepEngineTest::sceneOf(*step, "pic_head", local); }
    void drag(const std::vector<Vec2>& locals) { StepEngineTest::drag(*step, "pic_head", locals); }
    // A horizontal line across the whole square at height y, a point every `spacing` pixels from x = 2.
    std::vector<Vec2> lineAcross(float y, float spacing = 6) const {
        std::vector<Vec2> points;
        for (float x = 2; x < side - 2; x += spacing) points.emplace_back(x, y);
        return points;
    }
    // The clipping node drawn alone into a square, shifted so that the head's square fills it.
    RefPtr<Image> shownStrokes() {
        engine::ClippingNode* clip = step->clips.at("pic_head").get();
        const Vec2 home = clip->position();
        clip->setPosition(side / 2.0f - guide->position().x, side / 2.0f - guide->position().y);
        engine::RenderTarget target(side, side, true);
        target.clear(Color4B(0, 0, 0, 0));
        engine::Renderer renderer;
        clip->visit(renderer, engine::AffineTransform::identity());
        engine::CpuBackend::shared().execute(renderer.commands(), target);
        clip->setPosition(home);
        // Image rows top first.
        std::vector<std::uint8_t> rgba;
        for (int y = side - 1; y >= 0; --y) {
            for (int x = 0; x < side; ++x) {
                const Color4B c = target.pixelAt(x, y);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        }
        RefPtr<Image> image = new Image();
        image->release();
        image->initWithRawData(rgba.data(), side, side, true);
        return image;
    }
    // Of the pixels on row y between x0 and x1 whose reference pixel is opaque, how many are red.
    std::pair<int, int> redOverArtwork(const Image* layer, int y, int x0, int x1) const {
        int opaque = 0, red = 0;
        for (int x = x0; x < x1; ++x) {
            if (!VkHelper::isPixelOpacity(reference, x, y)) continue;
            ++opaque;
            red += penRed(at(layer, x, y));
        }
        return {opaque, red};
    }

    std::unique_ptr<DrawStep> step;
    engine::RenderTexture* guide = nullptr;
    engine::RenderTexture* strokes = nullptr;
    Image* reference = nullptr;
    int side = 0;
};

TEST_F(DrawStepStrokeTest, ADragLeavesPenStampsOnlyInsideThePiece) {
    step->changePenColor(engine::Color3B(255, 0, 0));
    const int row = side / 2;
    // Moves 40 pixels apart, wider than a stamp: the line is whole only if consecutive curves
    // join. Points at x = 2, 42, … 282 make two curves, 2 → 122 → 242; the last point is dropped.
    ASSERT_EQ(side, 290);
    drag(lineAcross(static_cast<float>(row), 40));
    EXPECT_FALSE(step->touching);

    const RefPtr<Image> drawn = pixelsOf(strokes);
    const auto [opaque, red] = redOverArtwork(drawn.get(), row, 10, 240);
    ASSERT_GT(opaque, 50) << "the line crosses the head's artwork";
    EXPECT_EQ(red, opaque) << "a continuous red line over the artwork";
    // Far from the line nothing is drawn.
    for (int x = 0; x < side; x += 7) EXPECT_EQ(at(drawn.get(), x, row + 40).a, 0) << x;

    // Stamps near the outline spill over it in the layer; the clip shows none of that.
    const RefPtr<Image> shown = shownStrokes();
    int spilled = 0, shownOutside = 0, shownRed = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool inside = at(step->guideImages.at("pic_head").get(), x, y).a > 0;
            spilled += !inside && at(drawn.get(), x, y).a > 0;
            shownOutside += !inside && at(shown.get(), x, y).a > 0;
            shownRed += inside && penRed(at(shown.get(), x, y));
        }
    }
    EXPECT_GT(spilled, 0);
    EXPECT_EQ(shownOutside, 0);
    EXPECT_GT(shownRed, opaque);
}

// Every move the finger made over the artwork is painted at least as solidly as one stamp of the
// pen there: wherever a lone stamp at the move's point is opaque, the layer is (nearly: between
// two stamps of a curve the paint is a little thinner) opaque in the pen's colour. Normal blending only adds
// coverage, so neighbouring stamps can only help; a stamp written with a copying blend would wipe its
// neighbours' paint under its clear corners. A short dab of one to three moves, and the last moves of a
// stroke that do not make a whole curve, are stamped when the finger lifts; a stroke is painted from where
// the finger came down, one running off the artwork up to its edge, and one that leaves the piece's square
// and comes back over the square's edge, not across a short cut inside it.
TEST_F(DrawStepStrokeTest, EveryMoveOverTheArtworkCarriesAWholeBlendedStamp) {
    const engine::Color3B pen(40, 90, 200);
    step->changePenColor(pen);
    const int row = side / 2;
    int left = 0, right = side - 1;
    while (left < side && !VkHelper::isPixelOpacity(reference, left, row)) ++left;
    while (right > 0 && !VkHelper::isPixelOpacity(reference, right, row)) --right;
    ASSERT_LT(left + 60, right) << "the head's artwork crosses its middle row";

    // What one stamp of the pen at `p` gives on an empty layer.
    const auto loneStamp = [&](Vec2 p) {
        engine::RenderTexture* canvas = engine::RenderTexture::create(side, side, true);
        engine::Sprite* nib = engine::Sprite::create("ui/spr_nib.png");
        nib->setScale(step->nibScale);
        nib->setColor(pen);
        nib->setPosition(p);
        canvas->begin();
        canvas->visitNode(nib);
        canvas->end();
        return pixelsOf(canvas);
    };
    const float mid = (left + right) / 2.0f;
    // The finger comes down at the first point and moves to each of the others.
    const float y = static_cast<float>(row);
    const auto line = [y](float from, float spacing, int moves) {
        std::vector<Vec2> points;
        for (int i = 0; i <= moves; ++i) points.emplace_back(from + spacing * i, y);
        return points;
    };
    const struct {
        const char* what;
        std::vector<Vec2> points;
    } touches[] = {
        {"a dab of one move", line(mid, 1, 1)},
        {"a dab of two moves", line(mid, 8, 2)},
        {"a dab of three moves", line(mid, 8, 3)},
        {"from the edge: two curves and two moves more, ending at the other edge",
         line(left + 6.0f, (right - left - 12) / 9.0f, 9)},
        {"leftwards off the edge, the last two moves outside",
         line(right - 10.0f, -(right - left) / 8.0f, 9)},
        {"out of the square and back",
         {Vec2(right - 40, y), Vec2(right - 25, y), Vec2(side + 20.0f, y), Vec2(side + 40.0f, y + 4),
          Vec2(right - 25, y + 4), Vec2(right - 40, y + 4)}},
    };
    for (const auto& c : touches) {
        SCOPED_TRACE(c.what);
        strokes->clear(0, 0, 0, 0);
        const std::vector<Vec2>& points = c.points;
        touch(TouchPhase::Began, sceneOf(points.front()));
        for (std::size_t i = 1; i < points.size(); ++i) touch(TouchPhase::Moved, sceneOf(points[i]));
        touch(TouchPhase::Ended, sceneOf(points.back()));
        const RefPtr<Image> layer = pixelsOf(strokes);
        // The points the finger passed: every 6 pixels along each move (straight lines here, which
        // the smoothed curves follow).
        std::vector<Vec2> passed{points.front()};
        for (std::size_t i = 1; i < points.size(); ++i) {
            const float length = points[i - 1].distance(points[i]);
            for (float d = 6; d < length; d += 6)
                passed.push_back(points[i - 1] + (points[i] - points[i - 1]) * (d / length));
            passed.push_back(points[i]);
        }
        // At the artwork's very edge the stamps' soft rims meet the clipping; the last 4 pixels
        // before it are left out.
        const auto onArtwork = [this](Vec2 p) {
            return p.x >= 0 && p.x < side &&
                   VkHelper::isPixelOpacity(reference, static_cast<int>(p.x), static_cast<int>(p.y));
        };
        int checked = 0;
        for (const Vec2& p : passed) {
            if (!onArtwork(p) || !onArtwork(p + Vec2(4, 0)) || !onArtwork(p - Vec2(4, 0))) continue;
            ++checked;
            const RefPtr<Image> lone = loneStamp(p);
            int core = 0, bare = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    if (at(lone.get(), x, y).a < 255) continue;
                    ++core;
                    // The layer's colours are premultiplied.
                    const Color4B got = at(layer.get(), x, y);
                    const auto near = [&got](int premultiplied, int want) {
                        return std::abs(premultiplied * 255 - want * got.a) <= 3 * 255;
                    };
                    bare += got.a < 224 || !near(got.r, pen.r) || !near(got.g, pen.g) || !near(got.b, pen.b);
                }
            }
            ASSERT_GT(core, 50) << "a stamp has an opaque middle";
            EXPECT_EQ(bare, 0) << "of " << core << " pixels under a stamp at x = " << p.x;
        }
        EXPECT_GT(checked, 0);
    }
}

TEST_F(DrawStepStrokeTest, TheEraserRemovesTheStrokes) {
    const int row = side / 2;
    drag(lineAcross(static_cast<float>(row)));
    step->changePenColor(engine::Color3B(0, 255, 0));
    step->setEraseState(ERASER_ON);
    EXPECT_TRUE(step->erasing) << "choosing a colour does not switch the eraser off";
    drag(lineAcross(static_cast<float>(row)));

    const RefPtr<Image> drawn = pixelsOf(strokes);
    int left = 0;
    for (int x = 10; x < side - 10; ++x) left += at(drawn.get(), x, row).a != 0;
    EXPECT_EQ(left, 0);

    step->setEraseState(ERASER_OFF);
    drag(lineAcross(static_cast<float>(row)));
    EXPECT_GT(redOverArtwork(pixelsOf(strokes).get(), row, 10, side - 30).first, 0);
    const RefPtr<Image> again = pixelsOf(strokes);
    const Color4B middle = at(again.get(), side / 2, row);
    EXPECT_TRUE(middle.g > 128 && middle.r < 40 && middle.b < 40) << "the pen draws green again";
}

TEST_F(DrawStepStrokeTest, TouchesThatDrawNothing) {
    const int row = side / 2;
    const auto blank = [this] {
        const RefPtr<Image> drawn = pixelsOf(strokes);
        for (std::size_t i = 3; i < drawn->dataLength(); i += 4) {
            if (drawn->data()[i] != 0) return false;
        }
        return true;
    };

    // A tap, without a move, is not a stroke.
    touch(TouchPhase::Began, sceneOf(Vec2(side / 2, row)));
    touch(TouchPhase::Ended, sceneOf(Vec2(side / 2, row)));
    EXPECT_TRUE(blank());
    EXPECT_TRUE(step->strokePoints.at("pic_head").empty());

    // Outside every square of the step.
    auto& events = director.eventDispatcher();
    events.dispatchTouches(TouchPhase::Began, {{1, Vec2(2, 2)}});
    for (int i = 0; i < 6; ++i) events.dispatchTouches(TouchPhase::Moved, {{1, Vec2(2.0f + 12 * i, 2)}});
    EXPECT_TRUE(step->touching);
    events.dispatchTouches(TouchPhase::Ended, {{1, Vec2(70, 2)}});
    EXPECT_TRUE(blank());

    // During a step change: the moves are ignored and the finger counts as lifted.
    step->showNext();
    ASSERT_FALSE(step->stepReady);
    events.dispatchTouches(TouchPhase::Began, {{1, sceneOf(Vec2(20, row))}});
    for (const Vec2& p : lineAcross(static_cast<float>(row))) {
        events.dispatchTouches(TouchPhase::Moved, {{1, sceneOf(p)}});
    }
    EXPECT_FALSE(step->touching);
    events.dispatchTouches(TouchPhase::Ended, {{1, sceneOf(Vec2(20, row))}});
    EXPECT_TRUE(blank());
}

// The legs' squares overlap: a stroke over a spot where two legs' artwork is opaque marks both.
TEST_F(DrawStepStrokeTest, OverlappingPiecesBothTakeTheStroke) {
    for (int k = 0; k < 2; ++k) {
        step->showNext();
        director.runFor(kStepChange);
    }
    ASSERT_EQ(step->curStep, 2);
    ASSERT_TRUE(step->stepReady);
    step->changePenColor(engine::Color3B(255, 0, 0));
    const float s = step->viewScale;
    const auto opaqueAt = [&](const std::string& piece, Vec2 scene) {
        engine::RenderTexture* square = step->guideRTs.at(piece).get();
        if (!QzUIHelper::renderContainsPoint(square, scene, s)) return false;
        const Vec2 local = QzUIHelper::scaleToRealPos(square, scene, s);
        return VkHelper::isPixelOpacity(step->guideImages.at(piece).get(), static_cast<int>(local.x),
                                        static_cast<int>(local.y)) != 0;
    };
    // A spot on the artwork of two legs, with room for the stroke around it.
    std::string first, second;
    Vec2 spot;
    const std::vector<std::string>& legs = step->stepPieces;
    for (float y = 0; y < 750 && first.empty(); y += 3) {
        for (float x = 20; x < 1314 && first.empty(); x += 3) {
            for (std::size_t i = 0; i < legs.size() && first.empty(); ++i) {
                for (std::size_t j = i + 1; j < legs.size() && first.empty(); ++j) {
                    bool both = true;
                    for (float dx : {-15.0f, 0.0f, 15.0f}) {
                        both = both && opaqueAt(legs[i], Vec2(x + dx, y)) && opaqueAt(legs[j], Vec2(x + dx, y));
                    }
                    if (both) first = legs[i], second = legs[j], spot = Vec2(x, y);
                }
            }
        }
    }
    ASSERT_FALSE(first.empty()) << "no two legs overlap on screen";

    auto& events = director.eventDispatcher();
    events.dispatchTouches(TouchPhase::Began, {{1, spot}});
    for (float dx = -15; dx <= 15; dx += 5) events.dispatchTouches(TouchPhase::Moved, {{1, spot + Vec2(dx, 0)}});
    events.dispatchTouches(TouchPhase::Ended, {{1, spot}});
    for (const std::string& piece : {first, second}) {
        SCOPED_TRACE(piece);
        engine::RenderTexture* square = step->guideRTs.at(piece).get();
        const Vec2 local = QzUIHelper::scaleToRealPos(square, spot, s);
        EXPECT_TRUE(penRed(at(pixelsOf(step->strokeRTs.at(piece)).get(), static_cast<int>(local.x),
                              static_cast<int>(local.y))));
    }
}

TEST(DrawStepDabCount, AboutOneStampPerTenUnitsOfChord) {
    const struct {
        float chord;
        int stamps;
    } cases[] = {{0, 4}, {3, 4}, {49.9f, 4}, {50, 5}, {59.9f, 5}, {60, 6}, {999, 99}, {1000, 100}, {2000, 100}};
    for (const auto& c : cases) EXPECT_EQ(DrawStep::dabCount(c.chord), c.stamps) << c.chord;
}

}  // namespace
