// DrawStep's model and set-up: what construction reads from the skin step file (and what it does
// with a malformed or missing one), the owner's container, and prepareNodes cutting the page into
// pieces: pixels equal to the page's rectangles, page centres, layer sizes, clipping, guides of
// kept pieces, the settings key, the skeleton, and giving every held object back.
#include <algorithm>

#include "StepFixture.h"
#include "engine/base/BackgroundWork.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/stepengine/DrawStep.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::RefPtr;
using stepengine::StepEngineTest;
using stepengine::pixelsOf;

// Pixels of `got` (rows top first) that differ from the w × h block of `page` at (x, y), top-left
// with y down; `got` is read from (dx, dy).
int mismatches(const Image* page, int x, int y, int w, int h, const Image* got, int dx = 0, int dy = 0) {
    // Every pixel is compared rather than stopping at the first difference, so a failing check
    // reports how many pixels are wrong. The result 0 means the two blocks are equal.
    int differing = 0;
    for (int j = 0; j < h; ++j) {
        // Each comparison adds 0 or 1. The same (i, j) step is applied to both images, so a block
        // can be checked wherever it lies inside a larger layer by passing its corner as (dx, dy).
        for (int i = 0; i < w; ++i) differing += page->pixelAt(x + i, y + j) != got->pixelAt(dx + i, dy + j);
    }
    return differing;
}

// Walks the alpha bytes alone: the pixels are four bytes each, so the scan starts at byte 3 and
// steps by 4. Colour left under a zero alpha does not count as content.
bool fullyTransparent(engine::RenderTexture* render) {
    const RefPtr<Image> image = pixelsOf(render);
    for (std::size_t i = 3; i < image->dataLength(); i += 4) {
        if (image->data()[i] != 0) return false;
    }
    return true;
}

// The atlas entries in SetUp are laid out against this size: pic_out begins at x 35 and is 10
// wide, so it would end at 45, past the width of 40. The height of 30 also enters the expected
// page centres, which count y upwards.
constexpr int kPageW = 40, kPageH = 30;

// Picture 3 of the fixture pack: a labelled 40 × 30 page and six atlas entries, of which one has no
// size, one lies off the page and one is missing.
class DrawStepSetupTest : public StepEngineTest {
protected:
    // No DrawStep is made here, because its constructor already reads the step file. Tests may
    // therefore replace or remove files first and construct afterwards.
    void SetUp() override {
        StepEngineTest::SetUp();
        // The id selects the picture whose files are read, here those named spine3. It must be set
        // before a DrawStep is constructed.
        QzGlobal::getInstance()->followId = 3;
        page = putLabelledPage("boss/spine3.png", kPageW, kPageH);
        // picCount promises six entries but the array holds five, so index 5 is the missing one.
        putAsset("boss/spine3_atlas.json",
                 R"({"picCount":6,"pics":[)"
                 R"({"name":"pic_a","x":2,"y":3,"width":8,"height":6,"rotate":0},)"
                 R"({"name":"pic_odd","x":10,"y":4,"width":9,"height":5,"rotate":0},)"
                 R"({"name":"pic_keep","x":20,"y":10,"width":6,"height":10,"rotate":0},)"
                 R"({"name":"pic_zero","x":0,"y":20,"width":0,"height":4,"rotate":0},)"
                 R"({"name":"pic_out","x":35,"y":0,"width":10,"height":4,"rotate":0}]})");
        // The lists are uneven on purpose for the accessors: two steps but one percent, and a
        // number where the second action name belongs. The two flags carry false and 0 to tell a
        // key's presence from its value.
        putAsset("spine_skin/skin_spine3.json",
                 R"({"steps":[["pic_a","pic_odd"],["pic_out"]],"percent":[60],"acts":["step1",5],)"
                 R"("noclear":["pic_keep"],"headleft":false,"haseye":0})");
        putAsset("spine_skin/skin_spine3.csb",
                 R"({"version":1,"root":{"type":"Node","name":"Skin","children":[{"type":"Node",)"
                 R"("name":"Panel_root","children":[{"type":"Node","name":"pic_a","rotation":30}]}]}})");
    }
    // The page as it was written to the assets, kept as the expected pixels for every cut made
    // from it.
    RefPtr<Image> page;
};

TEST_F(DrawStepSetupTest, ConstructionReadsThePicturesStepFile) {
    DrawStep step;
    EXPECT_EQ(step.pictureName, "spine3");
    EXPECT_EQ(step.musicPath, "music/spine3.mp3");
    // Taken from the picCount field, not from the length of the array, which is 5.
    EXPECT_EQ(step.picCount, 6);
    EXPECT_EQ(step.facing, -1) << "\"headleft\": false still counts";
    EXPECT_EQ(step.stepCount, 2);
    EXPECT_EQ(step.stepLevels, (std::vector<int>{0, 0}));
    // Construction logs the first piece name of each step, so the two steps leave these two names.
    EXPECT_TRUE(logged("pic_a"));
    EXPECT_TRUE(logged("pic_out"));
    EXPECT_EQ(step.noClear, (std::map<std::string, bool>{{"pic_keep", true}}));
    EXPECT_EQ(step.getStepPics(0), (std::vector<std::string>{"pic_a", "pic_odd"}));
    EXPECT_EQ(step.getStepPics(1), (std::vector<std::string>{"pic_out"}));
    // Index 2 is one past the last step and gives an empty list instead of failing.
    EXPECT_TRUE(step.getStepPics(2).empty());
    EXPECT_EQ(step.getStepPercent(0), 60);
    EXPECT_EQ(step.getStepPercent(1), 100) << "a step the file gives no percent for";
    EXPECT_EQ(step.getStepAct(0), "step1");
    EXPECT_EQ(step.getStepAct(1), "") << "not a name";
    EXPECT_FALSE(step.hasEyeSkeleton());
    EXPECT_EQ(step.penColor, engine::Color3B(0, 0, 255));
    EXPECT_EQ(step.curStep, -1);
    EXPECT_EQ(step.maxStep, -1);
    EXPECT_TRUE(step.stepReady);
    EXPECT_FALSE(step.playStarted);
    EXPECT_FLOAT_EQ(step.visibleSize.width, 1334.0f);
    EXPECT_FLOAT_EQ(step.visibleSize.height, 750.0f);
    EXPECT_TRUE(step.picRTs.empty()) << "pieces are made by prepareNodes only";
}

// Each row gives what must hold after construction alone. When the file is missing, cannot be
// parsed or has no steps array, the picture has no steps, faces right (1) and is taken to have
// eyes.
TEST_F(DrawStepSetupTest, StepFileVariantsAndFailures) {
    struct Case {
        const char* label;
        const char* file;  // nullptr: no file
        int facing;
        bool hasEye;
        int stepCount;
    };
    // The last two rows separate the flags' rules: without "headleft" the facing is 1, while a
    // null value still makes it -1. The string "0" for "haseye" does not switch the eyes off; the
    // integer 0 in SetUp's file does.
    const Case cases[] = {
        {"missing file", nullptr, 1, true, 0},
        {"does not parse", R"({"steps":[["pic_a"]],)", 1, true, 0},
        {"steps not an array", R"({"steps":{"a":1},"haseye":1})", 1, true, 0},
        {"no headleft, no haseye", R"({"steps":[["pic_a"],[],["pic_b",3]]})", 1, true, 3},
        {"haseye not an integer", R"({"steps":[],"haseye":"0","headleft":null})", -1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The file from SetUp or from the previous row has to go first, or the missing-file row
        // would read it.
        std::filesystem::remove(tmp.file("assets/spine_skin/skin_spine3.json"));
        if (c.file) putAsset("spine_skin/skin_spine3.json", c.file);
        DrawStep step;
        EXPECT_EQ(step.facing, c.facing);
        EXPECT_EQ(step.hasEyeSkeleton(), c.hasEye);
        EXPECT_EQ(step.stepCount, c.stepCount);
        EXPECT_EQ(step.stepLevels.size(), static_cast<std::size_t>(c.stepCount));
        // None of these files has a "noclear" list, whereas SetUp's does, so an entry here would
        // come from a stale file.
        EXPECT_TRUE(step.noClear.empty());
    }
    // An empty step logs an empty first name; a step's non-names are passed over.
    putAsset("spine_skin/skin_spine3.json", R"({"steps":[["pic_a"],[],[7,"pic_b"]]})");
    // The list below is compared as a whole, so lines logged by the constructions in the loop must
    // be gone.
    engine::clearCapturedLog();
    DrawStep step;
    EXPECT_EQ(engine::capturedLogLines(), (std::vector<std::string>{"pic_a", "", "pic_b"}));
    EXPECT_TRUE(step.getStepPics(1).empty());
    EXPECT_EQ(step.getStepPics(2), (std::vector<std::string>{"pic_b"}));
}

TEST_F(DrawStepSetupTest, TheContainerIsTheScenesChildScaledFromItsCorner) {
    DrawStep step;
    step.setRootNode(owner.get());
    ASSERT_NE(step.rootContainer, nullptr);
    EXPECT_EQ(step.owner, owner.get());
    // The container hangs on the scene itself, so removing it from there takes the whole drawing
    // off the stage.
    EXPECT_EQ(step.rootContainer->parent(), scene);
    EXPECT_EQ(step.rootContainer->localZOrder(), 0);
    EXPECT_FLOAT_EQ(step.rootContainer->contentSize().width, 1334.0f);
    EXPECT_FLOAT_EQ(step.rootContainer->contentSize().height, 750.0f);
    EXPECT_FLOAT_EQ(step.rootContainer->anchorPoint().x, 0.0f);
    EXPECT_FLOAT_EQ(step.rootContainer->anchorPoint().y, 0.0f);
    EXPECT_TRUE(owner->calls.empty());
}

TEST_F(DrawStepSetupTest, CutsThePageIntoPiecesWithTheirLayers) {
    // Set beforehand so that the check after set-up can tell whether prepareNodes touched the key
    // of a finished drawing.
    settings.setBool("spine3", true);  // an earlier finished drawing
    DrawStep step;
    step.setRootNode(owner.get());
    step.prepareNodes();
    director.runFrames(1);  // everything the step keeps must survive the autorelease pool
    // Fills the pieces now, whether or not the frame above already found the page decoded, so the
    // pixel checks do not depend on the worker's timing.
    step.fillPieces();

    EXPECT_TRUE(settings.getBool("spine3", false)) << "the earlier drawing stays until a new one is saved";
    // The step is still -1 in this line: the pieces are created before the first step is opened.
    EXPECT_TRUE(logged("create render name=pic_odd,x=10,y=4,w=9,h=5,curstep=-1"));

    struct Piece {
        const char* name;
        int x, y, w, h;
        float pageX, pageY;
    };
    // The last two columns are the centre on the page with y counted upwards, halves rounded down.
    // For pic_a that is 2 + 8 / 2 = 6 and 30 - 3 - 6 / 2 = 24; for pic_odd 10 + 9 / 2 = 14 and 30
    // - 4 - 5 / 2 = 24.
    const Piece pieces[] = {
        {"pic_a", 2, 3, 8, 6, 6, 24}, {"pic_odd", 10, 4, 9, 5, 14, 24}, {"pic_keep", 20, 10, 6, 10, 23, 15}};
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.name);
        engine::RenderTexture* piece = step.picRTs.at(p.name).get();
        ASSERT_NE(piece, nullptr);
        ASSERT_EQ(piece->width(), p.w);
        ASSERT_EQ(piece->height(), p.h);
        // The piece keeps its exact atlas size and no stencil, unlike the square stroke and guide
        // layers checked below.
        EXPECT_FALSE(piece->target().hasStencil());
        EXPECT_EQ(mismatches(page.get(), p.x, p.y, p.w, p.h, pixelsOf(piece).get()), 0);
        EXPECT_FLOAT_EQ(step.picPagePos.at(p.name).x, p.pageX);
        EXPECT_FLOAT_EQ(step.picPagePos.at(p.name).y, p.pageY);
        EXPECT_FLOAT_EQ(piece->position().x, p.pageX);
        EXPECT_FLOAT_EQ(piece->position().y, p.pageY);

        // Both layers are squares with the longer side of the piece: 9 × 5 gives 9 × 9, and 6 × 10
        // gives 10 × 10.
        const int side = std::max(p.w, p.h);
        engine::RenderTexture* stroke = step.strokeRTs.at(p.name);
        engine::RenderTexture* guide = step.guideRTs.at(p.name).get();
        for (engine::RenderTexture* layer : {stroke, guide}) {
            EXPECT_EQ(layer->width(), side);
            EXPECT_EQ(layer->height(), side);
            EXPECT_TRUE(layer->target().hasStencil());
        }
        EXPECT_EQ(guide->sprite()->blendFunc(), engine::BlendFunc::straight());
        EXPECT_TRUE(fullyTransparent(stroke));

        engine::ClippingNode* clip = step.clips.at(p.name).get();
        EXPECT_FLOAT_EQ(clip->alphaThreshold(), 0.5f);
        ASSERT_EQ(clip->childrenCount(), 1u);
        // The stroke layer is the clip's only child and the piece's own texture is its stencil, so
        // paint shows only where the piece has enough alpha.
        EXPECT_EQ(clip->children()[0], stroke);
        auto* stencil = dynamic_cast<engine::Sprite*>(clip->stencil());
        ASSERT_NE(stencil, nullptr);
        EXPECT_EQ(stencil->texture(), piece->sprite()->texture());
        // A render texture stores its bottom row first, so the sprite must be flipped for the
        // stencil to line up with the piece.
        EXPECT_TRUE(stencil->isFlippedY());
        // The first step (pic_a, pic_odd) is shown at once; the others come on stage step by step.
        engine::Node* stage = p.name == std::string("pic_keep") ? nullptr : step.rootContainer;
        EXPECT_EQ(clip->parent(), stage);
        EXPECT_EQ(guide->parent(), stage);
    }
    // Only the kept piece has its artwork in the guide, centred in its square.
    const int keepSide = 10;
    // The 6 × 10 piece sits in a 10 × 10 square: (10 - 6) / 2 = 2 columns stay free on its left,
    // and it fills the full height, hence the offset (2, 0).
    const RefPtr<Image> keptGuide = pixelsOf(step.guideRTs.at("pic_keep").get());
    EXPECT_EQ(mismatches(page.get(), 20, 10, 6, 10, keptGuide.get(), (keepSide - 6) / 2, 0), 0);
    EXPECT_FALSE(fullyTransparent(step.guideRTs.at("pic_a").get())) << "its step is shown";

    // A piece without a size and a missing entry are left out; a piece off the page stays empty.
    EXPECT_EQ(step.picRTs.count("pic_zero"), 0u);
    // Of the six promised entries pic_a, pic_odd, pic_keep and pic_out get a texture. Lying off
    // the page does not exclude a piece, having no size does.
    EXPECT_EQ(step.picRTs.size(), 4u);
    EXPECT_TRUE(logged("STEP: spine3 has no piece 5 in its atlas description"));
    EXPECT_TRUE(logged("STEP: piece pic_out of spine3 lies outside its page"));
    EXPECT_TRUE(fullyTransparent(step.picRTs.at("pic_out").get()));

    // The whole page as a sprite that is held but not on stage, anchored at its left edge.
    ASSERT_TRUE(step.referenceSprite);
    EXPECT_FLOAT_EQ(step.referenceSprite->contentSize().width, kPageW);
    EXPECT_FLOAT_EQ(step.referenceSprite->contentSize().height, kPageH);
    EXPECT_FLOAT_EQ(step.referenceSprite->anchorPoint().x, 0.0f);
    EXPECT_EQ(step.referenceSprite->parent(), nullptr);
    // The page stays in straight alpha, the form in which the pieces are compared with it.
    EXPECT_FALSE(step.pageImage->hasPremultipliedAlpha());
    ASSERT_TRUE(step.eraserBrush);
    EXPECT_EQ(step.eraserBrush->blendFunc(), engine::BlendFunc::erase());
    ASSERT_TRUE(step.snapshotRT);
    // The snapshot covers the visible size of 1334 × 750 and is placed at its centre, (667, 375).
    EXPECT_EQ(step.snapshotRT->width(), 1334);
    EXPECT_EQ(step.snapshotRT->height(), 750);
    EXPECT_TRUE(step.snapshotRT->target().hasStencil());
    EXPECT_FLOAT_EQ(step.snapshotRT->position().x, 667.0f);
    EXPECT_FLOAT_EQ(step.snapshotRT->position().y, 375.0f);
    EXPECT_EQ(step.bodySkeleton, nullptr) << "no working skeleton files in the fixture";
    EXPECT_TRUE(step.skin.getNodeByKey("pic_a")) << "the skin was read";
}

// The frame that sets the picture up only makes the nodes: the page is decoded by the worker and
// the pieces (and the guides of kept and shown pieces) are filled on the next frame once it is
// there, or at once when the stage is drawn first.
TEST_F(DrawStepSetupTest, PiecesAreFilledOnALaterFrameOrWhenTheStageIsDrawn) {
    for (const bool drawnFirst : {false, true}) {
        SCOPED_TRACE(drawnFirst ? "stage drawn first" : "frames after the worker");
        DrawStep step;
        step.setRootNode(owner.get());
        step.prepareNodes();
        // prepareNodes queues one fill for each piece that has a size, pic_out included. The
        // textures already exist but hold nothing, as the next two checks show.
        EXPECT_EQ(step.piecesToFill.size(), 4u);
        EXPECT_TRUE(fullyTransparent(step.picRTs.at("pic_a").get()));
        EXPECT_TRUE(fullyTransparent(step.guideRTs.at("pic_keep").get()));
        if (drawnFirst) {
            // No frame is run and the worker is not waited for on this path: visiting the
            // container must itself bring the pieces in before they are drawn.
            RefPtr<engine::RenderTexture> screen = engine::RenderTexture::create(1334, 750, true);
            screen->begin();
            screen->visitNode(step.rootContainer);
            screen->end();
        } else {
            // Waiting only guarantees that the page is decoded; the filling happens in the frame
            // that follows, so both calls are needed, in this order.
            engine::waitForBackgroundWork();
            director.runFrames(1);
        }
        EXPECT_TRUE(step.piecesToFill.empty());
        EXPECT_EQ(mismatches(page.get(), 2, 3, 8, 6, pixelsOf(step.picRTs.at("pic_a").get()).get()), 0);
        EXPECT_EQ(mismatches(page.get(), 20, 10, 6, 10, pixelsOf(step.guideRTs.at("pic_keep").get()).get(), 2, 0), 0);
        EXPECT_FALSE(fullyTransparent(step.guideRTs.at("pic_a").get())) << "its step is shown";
        EXPECT_TRUE(fullyTransparent(step.guideRTs.at("pic_out").get())) << "not kept, not shown";
        // The container goes while the step still exists, because delayed calls running on it
        // refer to the step. It also clears the scene for the second pass.
        step.rootContainer->removeFromParent();
    }
}

TEST_F(DrawStepSetupTest, GivesEveryHeldObjectBack) {
    // Plain pointers, which hold nothing themselves. The explicit retain further down is what
    // keeps the objects alive after the step is gone.
    std::vector<engine::Ref*> kept;
    {
        DrawStep step;
        step.setRootNode(owner.get());
        step.prepareNodes();
        // Running a frame empties the autorelease pool, so references still waiting there do not
        // distort the counts at the end.
        director.runFrames(1);
        step.fillPieces();
        for (const auto& entry : step.picRTs) kept.push_back(entry.second.get());
        for (const auto& entry : step.guideRTs) kept.push_back(entry.second.get());
        for (const auto& entry : step.clips) kept.push_back(entry.second.get());
        // strokeRTs hands out plain pointers, and the layer is a child of its clipping node. Its
        // count therefore falls only if the clip is given back as well.
        kept.push_back(step.strokeRTs.at("pic_a"));
        kept.push_back(step.snapshotRT.get());
        kept.push_back(step.eraserBrush.get());
        kept.push_back(step.referenceSprite.get());
        kept.push_back(step.pageImage.get());
        // One reference per object belongs to the test from here on. After the step and the
        // container are gone, a count of 1 means this is the last one, while 2 or more would mean
        // something is still held.
        for (engine::Ref* object : kept) object->retain();
        // The first step's layers are on stage; the scene gives them back with the container.
        step.rootContainer->removeFromParent();
    }
    for (engine::Ref* object : kept) {
        EXPECT_EQ(object->referenceCount(), 1u);
        // Gives up the test's own reference, which frees the object.
        object->release();
    }
}

TEST_F(DrawStepSetupTest, MissingFilesGiveAnEmptyPicture) {
    // No files were put in place for picture 8, so the step file, atlas, page and skin are all
    // absent at once.
    QzGlobal::getInstance()->followId = 8;
    DrawStep step;
    step.setRootNode(owner.get());
    step.prepareNodes();
    step.fillPieces();
    EXPECT_EQ(step.picCount, 0);
    EXPECT_EQ(step.stepCount, 0);
    EXPECT_TRUE(step.picRTs.empty());
    // The page image object exists even without a file, so it can be asked whether it is empty.
    EXPECT_TRUE(step.pageImage->isEmpty());
    EXPECT_EQ(step.skin.panelRoot, nullptr);
    EXPECT_FALSE(settings.has("spine8"));
}

TEST_F(DrawStepSetupTest, APieceOnAMissingPageIsEmpty) {
    // Only the page goes. The atlas description remains, so the four pieces still get their
    // textures and sizes but there is nothing to fill them with.
    std::filesystem::remove(tmp.file("assets/boss/spine3.png"));
    DrawStep step;
    step.setRootNode(owner.get());
    step.prepareNodes();
    step.fillPieces();
    ASSERT_EQ(step.picRTs.size(), 4u);
    for (const auto& entry : step.picRTs) EXPECT_TRUE(fullyTransparent(entry.second.get())) << entry.first;
    EXPECT_FALSE(logged("STEP: piece pic_a of spine3 lies outside its page")) << "the page loader said it";
}

// copyToSquare turns the source by its own rotation (clockwise) about the target's centre.
TEST_F(DrawStepSetupTest, CopyToSquareCentresAndTurnsTheSource) {
    // Used only for its copyToSquare; no container or nodes are needed for that.
    DrawStep step;
    RefPtr<engine::RenderTexture> source = engine::RenderTexture::create(4, 2);
    RefPtr<engine::RenderTexture> target = engine::RenderTexture::create(4, 4, true);
    // The source's bottom row red, its top row blue, both opaque.
    std::vector<std::uint8_t> rgba;
    // The first 16 bytes are the blue row and the next 16 the red one, four pixels of four bytes
    // each.
    for (int i = 0; i < 4; ++i) rgba.insert(rgba.end(), {0, 0, 255, 255});
    for (int i = 0; i < 4; ++i) rgba.insert(rgba.end(), {255, 0, 0, 255});
    // Texture row 0 is the bottom of the picture. The red row, at byte 16, therefore goes to row 0
    // and the blue one to row 1, whereas pixelsOf returns the top row first.
    source->sprite()->texture()->updateWithData(rgba.data() + 16, 0, 0, 4, 1);
    source->sprite()->texture()->updateWithData(rgba.data(), 0, 1, 4, 1);

    step.copyToSquare(source.get(), target.get());
    RefPtr<Image> upright = pixelsOf(target.get());
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(upright->pixelAt(x, 0).a, 0) << "centred: rows 1 and 2 only";
        EXPECT_EQ(upright->pixelAt(x, 1), Color4B(0, 0, 255, 255));
        EXPECT_EQ(upright->pixelAt(x, 2), Color4B(255, 0, 0, 255));
        EXPECT_EQ(upright->pixelAt(x, 3).a, 0);
    }

    // Without clearing, the first copy would remain in rows 1 and 2 and colour the outer columns,
    // which must be empty after the turn.
    target->clear(0, 0, 0, 0);
    // The turn is read from the source node itself; copyToSquare takes no angle.
    source->setRotation(90);
    step.copyToSquare(source.get(), target.get());
    // Turned a quarter clockwise the top (blue) row becomes the right-hand column.
    RefPtr<Image> turned = pixelsOf(target.get());
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(turned->pixelAt(0, y).a, 0);
        EXPECT_EQ(turned->pixelAt(1, y), Color4B(255, 0, 0, 255)) << y;
        EXPECT_EQ(turned->pixelAt(2, y), Color4B(0, 0, 255, 255)) << y;
        EXPECT_EQ(turned->pixelAt(3, y).a, 0);
    }
    // The copy must leave the source as it found it: its inner sprite back at the origin and
    // unturned, and the node still with its own 90 degrees.
    EXPECT_FLOAT_EQ(source->sprite()->position().x, 0.0f);
    EXPECT_FLOAT_EQ(source->sprite()->position().y, 0.0f);
    EXPECT_FLOAT_EQ(source->sprite()->rotation(), 0.0f);
    EXPECT_FLOAT_EQ(source->rotation(), 90.0f);
}

TEST_F(DrawStepSetupTest, PenPanelSettings) {
    DrawStep step;
    step.setEraseState(ERASER_ON);
    step.changePenColor(engine::Color3B(10, 20, 30));
    EXPECT_TRUE(step.erasing) << "a colour does not leave erase mode";
    EXPECT_EQ(step.penColor, engine::Color3B(10, 20, 30));
    // Passes a value outside the two named states to show that only equality with ERASER_ON
    // switches erasing on.
    step.setEraseState(static_cast<E_ERASER>(2));
    EXPECT_FALSE(step.erasing) << "anything but ERASER_ON is the pen";
}

// The real pack: a slanted piece (1), a region stored turned (5) and a placement file (7). Every
// piece's texture holds exactly its atlas rectangle of the page and sits at its page centre, the
// kept pieces' guides hold their artwork, and the character's skeleton waits hidden at the centre.
class DrawStepPackPictureTest : public DrawStepSetupTest, public ::testing::WithParamInterface<int> {};

TEST_P(DrawStepPackPictureTest, CutsThePacksPicturesAlongTheirAtlasRectangles) {
    const int n = GetParam();
    // SetUp of the base class has already laid out picture 3; this switches to the pack's picture,
    // and has to come before the DrawStep is constructed.
    usePackPicture(n);
    const std::string name = "spine" + std::to_string(n);
    const RefPtr<Image> packPage = stepengine::straightImage("boss/" + name + ".png");
    ASSERT_FALSE(packPage->isEmpty());
    DrawStep step;
    step.setRootNode(owner.get());
    step.prepareNodes();
    step.fillPieces();
    // Ensures that the loop below has pieces to check and does not pass on an empty atlas.
    ASSERT_GT(step.picCount, 4);
    ASSERT_EQ(step.picRTs.size(), static_cast<std::size_t>(step.picCount));
    int turned = 0;
    for (int i = 0; i < step.picCount; ++i) {
        const rapidjson::Value& pic = step.atlasDoc.get("pics", i);
        const std::string piece = pic["name"].GetString();
        SCOPED_TRACE(piece);
        const int x = pic["x"].GetInt(), y = pic["y"].GetInt();
        const int w = pic["width"].GetInt(), h = pic["height"].GetInt();
        // Adds up the atlas's rotate flags, so a sum above 0 means at least one region is stored
        // turned.
        turned += pic["rotate"].GetInt();
        engine::RenderTexture* render = step.picRTs.at(piece).get();
        ASSERT_EQ(render->width(), w);
        ASSERT_EQ(render->height(), h);
        // The region is compared as it lies on the page, turned or not: cutting does not undo the
        // atlas rotation.
        EXPECT_EQ(mismatches(packPage.get(), x, y, w, h, pixelsOf(render).get()), 0);
        // Integer halves on purpose: a width of 9 contributes 4, the same rounding as in the
        // step's own centres. The y below is measured from the bottom edge of the page.
        EXPECT_FLOAT_EQ(step.picPagePos.at(piece).x, x + w / 2);
        EXPECT_FLOAT_EQ(step.picPagePos.at(piece).y, packPage->height() - y - h / 2);
        EXPECT_EQ(step.guideRTs.at(piece)->width(), std::max(w, h));
        const int side = std::max(w, h);
        // A kept piece has its artwork in the guide from the start, centred in the square. Any
        // other guide must have content exactly when its piece belongs to the first step.
        if (step.noClear.count(piece)) {
            EXPECT_EQ(
                mismatches(packPage.get(), x, y, w, h, pixelsOf(step.guideRTs.at(piece).get()).get(),
                           (side - w) / 2, (side - h) / 2),
                0);
        } else {
            const std::vector<std::string> first = step.getStepPics(0);
            const bool shown = std::find(first.begin(), first.end(), piece) != first.end();
            EXPECT_EQ(fullyTransparent(step.guideRTs.at(piece).get()), !shown) << "only the first step is shown";
        }
    }
    EXPECT_EQ(turned > 0, n == 5) << "picture 5 stores a region turned";
    EXPECT_EQ(step.skin.hasPlacement, n == 7);
    ASSERT_NE(step.bodySkeleton, nullptr);
    EXPECT_EQ(step.bodySkeleton->parent(), step.rootContainer);
    EXPECT_FALSE(step.bodySkeleton->isVisible());
    EXPECT_FLOAT_EQ(step.bodySkeleton->position().x, 667.0f);
    EXPECT_FLOAT_EQ(step.bodySkeleton->position().y, 375.0f);
    EXPECT_EQ(step.stepCount, static_cast<int>(step.stepLevels.size()));
    for (int k = 0; k < step.stepCount; ++k) {
        // Checks that the pack's files agree with each other: every step's action exists in the
        // skeleton, and each of its pieces has both a texture and a node in the skin.
        EXPECT_TRUE(step.bodySkeleton->hasAnimation(step.getStepAct(k))) << k;
        for (const std::string& piece : step.getStepPics(k)) {
            EXPECT_EQ(step.picRTs.count(piece), 1u) << piece;
            EXPECT_NE(step.skin.getNodeByKey(piece), nullptr) << piece;
        }
        // Step nodes are counted from 1 while the step lists are counted from 0, hence k + 1.
        EXPECT_NE(step.skin.getStepNode(k + 1), nullptr) << k;
    }
    // Taken off the scene before the step is destroyed at the end of the test, since calls pending
    // on the container refer to the step.
    step.rootContainer->removeFromParent();
}

// The generator names the runs after the picture, such as spine5, so a failure shows which one
// broke.
INSTANTIATE_TEST_SUITE_P(Pictures, DrawStepPackPictureTest, ::testing::Values(1, 5, 7),
                         [](const ::testing::TestParamInfo<int>& info) { return "spine" + std::to_string(info.param); });

}  // namespace
