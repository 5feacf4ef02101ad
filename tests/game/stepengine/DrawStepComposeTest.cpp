// DrawStep's finale. Pack picture 1 (its tail turned -35° in the layout, its eyes kept and drawn by
// no step) is drawn to the end by scripted strokes through the real dispatcher; the saved working
// page must hold every piece's strokes where they were drawn, turned back upright, inside the
// piece's atlas rectangle, the reference's white areas, the kept piece byte for byte and nothing
// else; the settings key turns true only in the save's call-back. A small fixture picture covers
// kept pieces with soft edges and an odd width, a write that fails, an engine gone before its save
// completes, and the one kept piece that keeps its white areas.
#include <cmath>

#include "StepFixture.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Image;
using engine::RefPtr;
using engine::Vec2;
using stepengine::pixelsOf;
using stepengine::StepEngineTest;

constexpr Color3B kPen{255, 0, 255};

// A piece's rectangle on the page, y counted down from the top, as the atlas description has it.
struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};
AtlasRect rectOf(const DrawStep& step, const std::string& name) {
    for (int i = 0; i < step.picCount; ++i) {
        const rapidjson::Value& pic = step.atlasDoc.get("pics", i);
        if (pic["name"].GetString() == name) {
            return {pic["x"].GetInt(), pic["y"].GetInt(), pic["width"].GetInt(), pic["height"].GetInt()};
        }
    }
    ADD_FAILURE() << "no piece " << name;
    return {};
}

// Where ink lies: the centre of its pixels (page pixels, y down) and how many there are.
struct Ink {
    double x = 0, y = 0;
    int count = 0;
    void add(double px, double py) { x += px, y += py, ++count; }
    Vec2 centre() const { return Vec2(static_cast<float>(x / count), static_cast<float>(y / count)); }
};

// Where a piece's strokes must land on the page: every stroke pixel its clip keeps (the guide
// snapshot is the stencil, turned as the piece was shown), turned by `degrees` about the square's
// centre and put at the rectangle's centre.
Ink expectedInk(const DrawStep& step, const std::string& name, const AtlasRect& rect, float degrees) {
    const RefPtr<Image> strokes = pixelsOf(step.strokeRTs.at(name));
    const Image* stencil = step.guideImages.at(name).get();
    const int side = strokes->width();
    // The page shows the square turned by minus the piece's rotation: counter-clockwise by the
    // rotation in y-up space.
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    Ink ink;
    for (int row = 0; row < side; ++row) {
        for (int col = 0; col < side; ++col) {
            if (strokes->pixelAt(col, row).a < 128 || stencil->pixelAt(col, row).a < 128) continue;
            const double qx = col + 0.5 - side / 2.0, qy = side / 2.0 - row - 0.5;
            ink.add(rect.x + rect.w / 2.0 + (qx * c - qy * s), rect.y + rect.h / 2.0 - (qx * s + qy * c));
        }
    }
    return ink;
}

// Pen ink as the page stores it: over white or over nothing, premultiplied.
bool isPen(Color4B c) { return c.a > 0 && c.r > c.g + 100 && c.b > c.g + 100; }
// Opaque white, or the pen over white.
bool whiteOrPenOverWhite(Color4B c) { return c.a == 255 && c.r >= 254 && c.b >= 254; }
// Any mix of opaque white, the pen and nothing: red and blue at full strength for their alpha.
bool onlyWhiteAndPen(Color4B c) { return std::abs(c.r - c.a) <= 2 && std::abs(c.b - c.a) <= 2 && c.g <= c.a; }

class DrawStepComposeTest : public StepEngineTest {
protected:
    RefPtr<Image> savedPage(const std::string& name) const {
        return stepengine::straightImage(files.writablePath() + name + ".png");
    }
    bool saveCalledBack() const { return ownerWasCalled("showConfirmBtn(2)"); }
};

// --- the pack picture, drawn to the end ------------------------------------------------------

class DrawnPictureTest : public DrawStepComposeTest {
protected:
    void SetUp() override {
        DrawStepComposeTest::SetUp();
        step = openPackPicture(1);
        ASSERT_TRUE(step->stepReady);
        routeTouchesTo(step.get());
        owner->stepEngine = step.get();
        step->changePenColor(kPen);
    }

    // Every piece of every step gets a stroke off its square's centre, so that a turn shows; then
    // the next step. Leaves the engine just past the last step, its strokes still in their layers.
    void drawEveryStep() {
        for (int k = 0; k < step->stepCount; ++k) {
            ASSERT_EQ(step->curStep, k);
            ASSERT_TRUE(step->stepReady);
            for (const std::string& piece : step->getStepPics(k)) {
                const float side = static_cast<float>(step->guideRTs.at(piece)->width());
                std::vector<Vec2> line;
                for (float x = side / 3; x < side * 5 / 6; x += 4) line.emplace_back(x, side * 2 / 3);
                drag(*step, piece, line);
            }
            step->showNext();
            if (k + 1 < step->stepCount) director.runFor(kStepChange);
        }
    }

    std::unique_ptr<DrawStep> step;
};

TEST_F(DrawnPictureTest, TheFinaleFreezesTheViewThenSavesThePageAndOnlyThenMarksThePictureDrawn) {
    ASSERT_NO_FATAL_FAILURE(drawEveryStep());
    ASSERT_EQ(step->curStep, step->stepCount);
    EXPECT_FALSE(settings.getBool("spine1", false));
    director.runFor(0.15);
    EXPECT_TRUE(ownerWasCalled("finaleStarted()")) << "told as the shrink starts, so the stage can load meanwhile";
    director.runFor(2.9);
    EXPECT_FALSE(ownerWasCalled("showConfirmBtn(1)")) << "frozen before the 3 s shrink ended";
    director.runFor(0.1);

    // Shrunk so that the skeleton's origin sits where the character will play, then frozen.
    EXPECT_FLOAT_EQ(step->rootContainer->scale(), 0.6f);
    const Vec2 origin = step->rootContainer->convertToWorldSpace(Vec2(667, 375));
    EXPECT_NEAR(origin.x, 667.0f, 0.01f);
    EXPECT_NEAR(origin.y, 185.0f, 0.01f);
    EXPECT_EQ(std::vector<std::string>(owner->calls.end() - 2, owner->calls.end()),
              (std::vector<std::string>{"showConfirmBtn(1)", "preparePlayUI()"}));
    ASSERT_TRUE(step->snapshotRT);
    EXPECT_EQ(step->snapshotRT->parent(), scene);
    EXPECT_EQ(step->eyeSkeleton, nullptr) << "the eyes go at the freeze";
    ASSERT_NE(step->particles, nullptr);
    EXPECT_EQ(step->particles->parent(), scene);
    EXPECT_EQ(step->particles->localZOrder(), 150);
    EXPECT_FALSE(step->particles->isActive());
    int frozenInk = 0;
    const RefPtr<Image> frozen = pixelsOf(step->snapshotRT.get());
    for (int y = 0; y < frozen->height(); ++y) {
        for (int x = 0; x < frozen->width(); ++x) frozenInk += isPen(frozen->pixelAt(x, y));
    }
    EXPECT_GT(frozenInk, 1000) << "the frozen view shows the strokes";
    EXPECT_EQ(step->guideRTs.at("pic_head")->parent(), step->rootContainer) << "pieces still on stage";

    director.runFor(0.85);
    EXPECT_EQ(step->guideRTs.at("pic_head")->parent(), nullptr) << "pieces off stage behind the frozen view";
    EXPECT_TRUE(step->clips.empty());
    EXPECT_TRUE(step->strokeRTs.empty()) << "the stroke layers went with their clipping nodes";

    ASSERT_TRUE(runUntil([this] { return logged("before savePreview"); }));
    EXPECT_FALSE(settings.getBool("spine1", false)) << "marked drawn before the page was saved";
    EXPECT_TRUE(logged("save png ok"));
    for (const char* stage : {"startcombinepic", "handle pic=pic_tail", "handle pic over", "combineToRender",
                              "copyToFileRender"}) {
        EXPECT_TRUE(logged(stage)) << stage;
    }
    ASSERT_TRUE(runUntil([this] { return saveCalledBack(); }));
    EXPECT_TRUE(settings.getBool("spine1", false));
    const RefPtr<Image> shipped = stepengine::straightImage("boss/spine1.png");
    EXPECT_EQ(step->pageRT->width(), shipped->width());
    EXPECT_EQ(step->pageRT->height(), shipped->height());
}

TEST_F(DrawnPictureTest, TheSavedPageHoldsTheStrokesUprightInsideTheAtlasRectangles) {
    ASSERT_NO_FATAL_FAILURE(drawEveryStep());
    // What the strokes must look like on the page, taken while they are still in their layers.
    std::map<std::string, Ink> expected;
    Ink unturnedTail;
    for (const auto& entry : step->picRTs) {
        const std::string& piece = entry.first;
        if (step->noClear.count(piece)) continue;
        engine::Node* slot = step->skin.getNodeByKey(piece);
        ASSERT_NE(slot, nullptr) << piece;
        expected[piece] = expectedInk(*step, piece, rectOf(*step, piece), slot->rotation());
        EXPECT_GT(expected[piece].count, 200) << piece << ": the stroke missed its artwork";
    }
    ASSERT_FLOAT_EQ(step->skin.getNodeByKey("pic_tail")->rotation(), -35.0f);
    unturnedTail = expectedInk(*step, "pic_tail", rectOf(*step, "pic_tail"), 0);
    ASSERT_GT(unturnedTail.centre().distance(expected["pic_tail"].centre()), 10.0f) << "the turn must show";

    ASSERT_TRUE(runUntil([this] { return saveCalledBack(); }));
    const RefPtr<Image> page = savedPage("spine1");
    const RefPtr<Image> reference = stepengine::straightImage("boss/spine1.png");
    ASSERT_EQ(page->width(), reference->width());
    ASSERT_EQ(page->height(), reference->height());

    std::map<std::string, Ink> found;
    std::map<std::string, int> lostWhite, foreign;
    int outside = 0, keptMismatches = 0;
    for (int y = 0; y < page->height(); ++y) {
        for (int x = 0; x < page->width(); ++x) {
            const Color4B got = page->pixelAt(x, y);
            std::string piece;
            for (const auto& entry : step->picRTs) {
                if (rectOf(*step, entry.first).contains(x, y)) piece = entry.first;
            }
            if (piece.empty()) {
                outside += got != reference->pixelAt(x, y);
            } else if (step->noClear.count(piece)) {
                keptMismatches += got != reference->pixelAt(x, y);
            } else {
                if (isPen(got)) found[piece].add(x + 0.5, y + 0.5);
                const Color4B ref = reference->pixelAt(x, y);
                if (ref == Color4B(255, 255, 255, 255) && !whiteOrPenOverWhite(got)) ++lostWhite[piece];
                if (!onlyWhiteAndPen(got)) ++foreign[piece];
            }
        }
    }
    EXPECT_EQ(outside, 0) << "outside the pieces' rectangles (the line art) the page is as shipped";
    EXPECT_EQ(keptMismatches, 0) << "the kept eyes differ from the reference page";
    for (const auto& [piece, ink] : expected) {
        SCOPED_TRACE(piece);
        ASSERT_GT(found[piece].count, 0);
        EXPECT_LT(found[piece].centre().distance(ink.centre()), 2.0f)
            << "found at " << found[piece].centre().x << "," << found[piece].centre().y << ", expected "
            << ink.centre().x << "," << ink.centre().y;
        EXPECT_NEAR(found[piece].count, ink.count, ink.count * 0.2);
        EXPECT_EQ(lostWhite[piece], 0) << "white areas of the reference lost";
        EXPECT_EQ(foreign[piece], 0) << "colours other than white and the pen";
    }
}

TEST_F(DrawnPictureTest, ThenTheCharacterPlaysWearingTheSavedDrawing) {
    ASSERT_NO_FATAL_FAILURE(drawEveryStep());
    ASSERT_TRUE(runUntil([this] { return saveCalledBack(); }));
    engine::Sprite* frozen = step->snapshotRT->sprite();
    frozen->retain();
    step->gotoPlay();
    director.runFor(0.5);
    EXPECT_NEAR(frozen->displayedOpacity(), 128, 6) << "the frozen view fades out";
    director.runFor(0.55);
    frozen->release();
    EXPECT_EQ(step->snapshotRT, nullptr);
    ASSERT_TRUE(step->playStarted);
    EXPECT_TRUE(ownerWasCalled("showActPanel(1)"));

    // The character drawn alone shows the child's ink.
    RefPtr<engine::RenderTexture> shot = engine::RenderTexture::create(1334, 750);
    shot->begin();
    shot->visitNode(step->bodySkeleton);
    shot->end();
    const RefPtr<Image> pixels = pixelsOf(shot.get());
    int ink = 0;
    for (int y = 0; y < pixels->height(); ++y) {
        for (int x = 0; x < pixels->width(); ++x) ink += isPen(pixels->pixelAt(x, y));
    }
    EXPECT_GT(ink, 1000);
}

// --- a fixture picture ---------------------------------------------------------------------

constexpr int kPageW = 40, kPageH = 30;

// The page: labelled pixels, the kept piece pic_keep with soft alpha, and white areas in the kept
// pieces add2_1 (half of it) and pic_odd (its first three columns).
Color4B fixturePixel(int x, int y) {
    if (x >= 20 && x < 26 && y >= 10 && y < 20)
        return Color4B(x, y, 9, static_cast<std::uint8_t>(40 + 30 * (x - 20)));
    if ((x >= 30 && x < 34 && y >= 20 && y < 28) || (x >= 10 && x < 13 && y >= 4 && y < 9)) {
        return Color4B(255, 255, 255, 255);
    }
    return stepengine::labelledPixel(x, y);
}

class FixtureComposeTest : public DrawStepComposeTest {
protected:
    // Picture n: one step drawing pic_a; three kept pieces, one of odd width, that no step draws.
    void putPicture(int n) {
        const std::string name = "spine" + std::to_string(n);
        putPage("boss/" + name + ".png", kPageW, kPageH, fixturePixel);
        putAsset("boss/" + name + "_atlas.json",
                 R"({"picCount":4,"pics":[)"
                 R"({"name":"pic_a","x":2,"y":3,"width":8,"height":6,"rotate":0},)"
                 R"({"name":"pic_odd","x":10,"y":4,"width":9,"height":5,"rotate":0},)"
                 R"({"name":"pic_keep","x":20,"y":10,"width":6,"height":10,"rotate":0},)"
                 R"({"name":"add2_1","x":30,"y":20,"width":8,"height":8,"rotate":0}]})");
        putAsset("spine_skin/skin_" + name + ".json",
                 R"({"steps":[["pic_a"]],"percent":[50],"acts":["step1"],)"
                 R"("noclear":["pic_odd","pic_keep","add2_1"],"haseye":0})");
        QzGlobal::getInstance()->followId = n;
    }
    // Sets picture n up and runs until its one step is open, then leaves it.
    std::unique_ptr<DrawStep> drawnPicture(int n) {
        putPicture(n);
        std::unique_ptr<DrawStep> step = openPicture();
        EXPECT_TRUE(step->stepReady);
        step->showNext();
        return step;
    }
};

TEST_F(FixtureComposeTest, KeptPiecesAndWhatIsNoPieceReachThePageExactly) {
    std::unique_ptr<DrawStep> step = drawnPicture(3);
    ASSERT_TRUE(runUntil([this] { return saveCalledBack(); }));
    EXPECT_TRUE(settings.getBool("spine3", false));
    const RefPtr<Image> page = savedPage("spine3");
    ASSERT_EQ(page->width(), kPageW);
    ASSERT_EQ(page->height(), kPageH);
    const AtlasRect drawn{2, 3, 8, 6};
    int wrong = 0;
    for (int y = 0; y < kPageH; ++y) {
        for (int x = 0; x < kPageW; ++x) {
            // pic_a has no white and no strokes: nothing of it is left. Everything else, the kept
            // pieces and what lies outside every piece, is as shipped.
            const Color4B expected = drawn.contains(x, y) ? Color4B(0, 0, 0, 0) : fixturePixel(x, y);
            if (page->pixelAt(x, y) != expected) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(page->pixelAt(x, y).r) << ","
                              << int(page->pixelAt(x, y).a);
                if (++wrong > 5) return;
            }
        }
    }
}

TEST_F(FixtureComposeTest, AWriteThatFailsLeavesThePictureUndrawn) {
    std::unique_ptr<DrawStep> step = drawnPicture(3);
    // The writable directory becomes unreachable: a path under a regular file.
    qztest::writeRaw(tmp.file("blocker"), "x");
    files.setWritablePath(tmp.file("blocker/writable"));
    ASSERT_TRUE(runUntil([this] { return saveCalledBack(); }));
    EXPECT_TRUE(logged("save png ok")) << "the request itself was accepted";
    EXPECT_TRUE(
        logged("STEP: the drawing could not be written to " + tmp.file("blocker/writable/spine3.png")));
    EXPECT_FALSE(settings.getBool("spine3", false));
}

TEST_F(FixtureComposeTest, ASaveThatCompletesAfterTheSceneWentStillMarksThePictureDrawn) {
    std::unique_ptr<DrawStep> step = drawnPicture(3);
    ASSERT_TRUE(runUntil([this] { return logged("before savePreview"); }));
    // The child leaves: the scene deletes its step engine, and its nodes go with it.
    step->rootContainer->removeFromParent();
    step.reset();
    const std::string saved = files.writablePath() + "spine3.png";
    ASSERT_TRUE(
        runUntil([&] { return std::filesystem::exists(saved) && settings.getBool("spine3", false); }));
    director.runFrames(2);
    EXPECT_FALSE(saveCalledBack()) << "called back into a scene that is gone";
}

// combineToRender starts a piece from its reference's white areas, or from nothing for a kept
// piece, except picture 14's add2_1. With an empty guide the start is what the piece ends with.
TEST_F(FixtureComposeTest, OnlyPicture14sAdd2KeepsItsWhiteAreasAmongTheKeptPieces) {
    struct Case {
        int picture;
        const char* piece;
        int whites;
    };
    for (const Case c : {Case{14, "add2_1", 4 * 8}, Case{13, "add2_1", 0}, Case{14, "pic_odd", 0}}) {
        SCOPED_TRACE(std::to_string(c.picture) + " " + c.piece);
        putPicture(c.picture);
        DrawStep step;
        step.setRootNode(owner.get());
        step.prepareNodes();
        step.fillPieces();
        step.guideRTs.at(c.piece)->clear(0, 0, 0, 0);
        step.combineToRender(c.piece);
        const RefPtr<Image> piece = pixelsOf(step.picRTs.at(c.piece).get());
        int whites = 0, others = 0;
        for (int y = 0; y < piece->height(); ++y) {
            for (int x = 0; x < piece->width(); ++x) {
                const Color4B got = piece->pixelAt(x, y);
                whites += got == Color4B(255, 255, 255, 255);
                others += got.a != 0 && got != Color4B(255, 255, 255, 255);
            }
        }
        EXPECT_EQ(whites, c.whites);
        EXPECT_EQ(others, 0);
        step.rootContainer->removeFromParent();
    }
}

}  // namespace
