// The free-drawing scene on the real engine with the real pack, driven by real touches: the host
// hears it open, strokes land on the canvas in the pen's colour with the dab spacing of a smoothed
// segment, the eraser rubs out under each sample only, and saves go to the first free number, off
// the engine thread, without ever losing a drawing that was saved before.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include <webp/demux.h>
#include <tuple>
#include <vector>

#include "tests/game/widgets/PanelFixture.h"
#include "game/core/JavaApi.h"
#include "game/core/QzGlobal.h"
#include "game/core/QzMath.h"
#include "game/core/QzSaves.h"
#include "game/core/VkHelper.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/base/BackgroundWork.h"
#include "game/freedraw/DrawReplay.h"
#include "game/freedraw/DrawScene.h"
#include "game/shared/ReplayExport.h"
#include "game/widgets/UIHoldConfirm.h"
#include "game/freedraw/UIPenSelect.h"
#include "tests/support/PlainPng.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::TouchPhase;
using engine::Vec2;
using HostCall = std::tuple<std::string, std::string, std::string>;

constexpr Color4B kClear{0, 0, 0, 0};

// An image that releases itself.
struct ImageRef {
    explicit ImageRef(Image* image) : image(image) {}
    ~ImageRef() { if (image) image->release(); }
    ImageRef(const ImageRef&) = delete;
    ImageRef& operator=(const ImageRef&) = delete;
    Image* operator->() const { return image; }
    Image* image;
};

// Canvas pixel (x, y), y counted from the bottom as the touches are.
Color4B pixel(const ImageRef& shot, int x, int y) { return shot->pixelAt(x, shot->height() - 1 - y); }

bool samePixels(const Image* a, const Image* b) {
    if (a->width() != b->width() || a->height() != b->height()) return false;
    for (int y = 0; y < a->height(); ++y) {
        for (int x = 0; x < a->width(); ++x) {
            if (a->pixelAt(x, y) != b->pixelAt(x, y)) return false;
        }
    }
    return true;
}

// The saved picture as the gallery loads it: premultiplied again, which gives the canvas's bytes.
Image* decodeAsShown(const std::string& path) {
    Image* image = new Image();
    if (image->initWithImageFile(path, engine::UnmarkedPng::premultiplied)) return image;
    image->release();
    return nullptr;
}

// Read as any viewer reads it, the file is the canvas in straight colours: over the white page it
// shows what the screen showed within a level, and a soft edge keeps the pen's colour (no dark
// fringe: a premultiplied file has colours at or below alpha, (133, 113, 19, 136) for this yellow).
void expectStandardPng(const std::string& path, const ImageRef& canvas) {
    const qztest::PlainPng plain = qztest::readPlainPng(path);
    ASSERT_TRUE(plain.ok());
    ASSERT_EQ(plain.width, canvas->width());
    int softEdges = 0;
    for (int row = 0; row < plain.height; ++row) {
        for (int x = 0; x < plain.width; ++x) {
            const std::uint8_t* stored = plain.at(x, row);
            const Color4B shown = canvas->pixelAt(x, row);
            const int a = stored[3];
            ASSERT_EQ(a, shown.a);
            const std::uint8_t screen[3] = {shown.r, shown.g, shown.b};
            for (int c = 0; c < 3; ++c) {
                const int overWhite = static_cast<int>(std::lround(stored[c] * a / 255.0)) + 255 - a;
                ASSERT_LE(std::abs(overWhite - (screen[c] + 255 - a)), 1) << x << "," << row;
            }
            if (a > 8 && a < 200) {
                ++softEdges;
                const int pen[3] = {250, 212, 35};
                // Each overlapping dab rounds the premultiplied colour once more.
                for (int c = 0; c < 3; ++c) ASSERT_LE(std::abs(stored[c] - pen[c]), 3 * 255 / a + 2) << x << "," << row;
            }
        }
    }
    EXPECT_GT(softEdges, 20) << "the stroke has soft edges to look at";
}

class DrawSceneTest : public panels::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        files.createDirectory(files.writablePath());
        QzGlobal::getInstance()->initDataOnce();
        QzGlobal::getInstance()->curMusic.clear();
        JavaApi::setHostSink([this](const std::string& a, const std::string& b, const std::string& c) {
            hostCalls.emplace_back(a, b, c);
        });
        openScene();
    }
    void TearDown() override {
        JavaApi::setHostSink(nullptr);
        PanelTest::TearDown();
    }

    // A new visit: the scene replaces whatever runs.
    void openScene() {
        draw = DrawScene::create();
        ASSERT_NE(draw, nullptr);
        director.replaceScene(draw);
        director.runFrames(1);
        ASSERT_EQ(director.runningScene(), draw);
    }

    // A stroke: the finger goes down at the first point and moves through the others.
    void stroke(const std::vector<Vec2>& moves, bool lift = true) {
        touch(TouchPhase::Began, moves.front());
        for (Vec2 at : moves) touch(TouchPhase::Moved, at);
        if (lift) touch(TouchPhase::Ended, moves.back());
    }
    // `count` samples from `from`, `step` apart to the right.
    static std::vector<Vec2> line(Vec2 from, float step, int count) {
        std::vector<Vec2> points;
        for (int i = 0; i < count; ++i) points.push_back({from.x + step * i, from.y});
        return points;
    }

    ImageRef shot() const { return ImageRef(draw->canvas->newImage(true)); }
    engine::Widget* widget(const char* name) const { return engine::findWidgetByName(draw->rootPanel, name); }

    // Runs frames until the canvas's pending save has called back on the engine thread.
    void finishSave(std::uint32_t idleCount) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (draw->canvas->referenceCount() > idleCount && std::chrono::steady_clock::now() < deadline) {
            director.mainLoop();
            std::this_thread::yield();
        }
        ASSERT_EQ(draw->canvas->referenceCount(), idleCount) << "the save never called back";
    }
    void save() {
        const std::uint32_t idle = draw->canvas->referenceCount();
        draw->saveFile();
        finishSave(idle);
    }

    // The canvas as it would look with `dabs` nib stamps along the curve of `controls`.
    static Image* expectedSegment(const std::vector<Vec2>& controls, int dabs) {
        engine::RenderTexture* page = engine::RenderTexture::create(1334, 750);
        std::vector<Vec2> curve(dabs);
        QzMath::ComputeBezier(controls.data(), dabs, curve.data());
        engine::Sprite* nib = engine::Sprite::create("ui/spr_nib.png");
        nib->setScale(0.3f);
        nib->setColor({0, 0, 0});
        page->begin();
        for (Vec2 at : curve) {
            nib->setPosition(at);
            page->visitNode(nib);
        }
        page->end();
        return page->newImage(true);
    }

    // A save and the stroke log written after it.
    void saveWithLog() {
        save();
        engine::waitForBackgroundWork();
        director.runFrames(1);
    }
    std::vector<std::uint8_t> canvasBytes() const {
        const std::uint8_t* at = reinterpret_cast<const std::uint8_t*>(draw->canvas->target().pixels());
        return {at, at + 1334 * 750 * 4};
    }

    std::string file(int n) const { return files.writablePath() + "savedraw" + std::to_string(n) + ".png"; }
    bool exists(int n) const { return files.isFileExist(file(n)); }

    DrawScene* draw = nullptr;
    std::vector<HostCall> hostCalls;
};

TEST_F(DrawSceneTest, OpeningTellsTheHostAndStartsTheMusicOnlyWhenOtherMusicPlays) {
    EXPECT_EQ(hostCalls, (std::vector<HostCall>{{"level", "free_draw", "1"}, {"hide_ad", "3", "0"}}));
    EXPECT_EQ(QzGlobal::getInstance()->curMusic, "music/bgm2.mp3");
    auto musicCalls = [this] {
        int n = 0;
        for (const engine::AudioCall& call : audio_->calls()) {
            if (call.op == engine::AudioCall::Op::PlayMusic) {
                EXPECT_EQ(call.file, "music/bgm2.mp3");
                EXPECT_TRUE(call.loop);
                ++n;
            }
        }
        audio_->clearCalls();
        return n;
    };
    EXPECT_EQ(musicCalls(), 1);

    // The blank page: a transparent canvas over the whole screen, no pen chosen, not erasing.
    EXPECT_EQ(draw->canvas->width(), 1334);
    EXPECT_EQ(draw->canvas->height(), 750);
    const ImageRef page = shot();
    EXPECT_EQ(pixel(page, 667, 375), kClear);
    EXPECT_FALSE(draw->erasing);
    EXPECT_FALSE(draw->eraserIcon->isVisible());
    EXPECT_EQ(draw->saveIndex, -1);

    // Coming back while the track still plays does not restart it.
    openScene();
    EXPECT_EQ(musicCalls(), 0);
}

TEST_F(DrawSceneTest, StrokeDrawsInSegmentsOfThreeSamplesInThePenColour) {
    // Samples 40 points apart along y = 300.
    const std::vector<Vec2> path = line({200, 300}, 40, 7);
    touch(TouchPhase::Began, path[0]);
    for (int i = 0; i < 3; ++i) touch(TouchPhase::Moved, path[i]);
    EXPECT_EQ(pixel(shot(), 240, 300), kClear) << "three samples draw nothing";

    touch(TouchPhase::Moved, path[3]);  // the first segment, 200 ... 320
    {
        const ImageRef page = shot();
        for (int x = 200; x <= 320; ++x) ASSERT_EQ(pixel(page, x, 300), Color4B(0, 0, 0, 255)) << "black at " << x;
        EXPECT_EQ(pixel(page, 335, 300), kClear);
        EXPECT_EQ(pixel(page, 260, 320), kClear) << "a thin line, not a band";
    }
    touch(TouchPhase::Moved, path[4]);
    touch(TouchPhase::Moved, path[5]);
    EXPECT_EQ(pixel(shot(), 360, 300), kClear) << "the next segment waits for its third sample";
    touch(TouchPhase::Moved, path[6]);  // 320 ... 440, continuing from the last sample
    {
        const ImageRef page = shot();
        for (int x = 320; x <= 440; ++x) ASSERT_EQ(pixel(page, x, 300).a, 255) << x;
    }
    touch(TouchPhase::Ended, path[6]);

    // Lifting forgets the samples: three moves of a new stroke draw nothing.
    stroke(line({200, 100}, 40, 3));
    EXPECT_EQ(pixel(shot(), 240, 100), kClear);

    // A pen touched in the panel colours the next stroke.
    engine::Node* pen = draw->penPanel->pens[3];
    const engine::Color3B colour = pen->getChildByName("Image_color")->color();
    tap(pen);
    EXPECT_EQ(draw->penColor, colour);
    stroke(line({200, 200}, 30, 4));
    const ImageRef page = shot();
    for (int x = 200; x <= 290; x += 5) EXPECT_EQ(pixel(page, x, 200), Color4B(colour, 255)) << x;
    EXPECT_EQ(pixel(page, 240, 300), Color4B(0, 0, 0, 255)) << "earlier strokes stay";
}

// One segment of four evenly spaced samples: n = chord / 5, kept within 5 ... 100 dabs.
TEST_F(DrawSceneTest, SegmentDabCountFollowsItsChord) {
    const struct {
        float chord;
        int dabs;
    } cases[] = {{3, 5}, {29, 5}, {40, 8}, {260, 52}, {499, 99}, {500, 100}, {800, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE("chord " + std::to_string(c.chord));
        draw->canvas->clear(0, 0, 0, 0);
        const std::vector<Vec2> samples = line({250, 400}, c.chord / 3, 4);
        stroke(samples);
        const ImageRef page = shot();
        ASSERT_EQ(pixel(page, 250, 400).a, 255);
        const ImageRef expected(expectedSegment(samples, c.dabs));
        EXPECT_TRUE(samePixels(page.image, expected.image));
        // The comparison tells one dab more apart.
        const ImageRef oneMore(expectedSegment(samples, c.dabs + 1));
        EXPECT_FALSE(samePixels(page.image, oneMore.image));
    }
}

TEST_F(DrawSceneTest, EraserRubsOutUnderEachSampleOnly) {
    stroke(line({200, 300}, 40, 22));  // a line from 200 to 1040
    ASSERT_EQ(pixel(shot(), 400, 300).a, 255);

    tap(draw->penPanel->eraser);
    ASSERT_TRUE(draw->erasing);
    // A quick rub: two samples 200 points apart.
    stroke({{300, 300}, {500, 300}});
    {
        const ImageRef page = shot();
        for (int x : {285, 300, 315, 485, 500, 515}) EXPECT_EQ(pixel(page, x, 300), kClear) << x;
        EXPECT_EQ(pixel(page, 400, 300), Color4B(0, 0, 0, 255)) << "nothing is erased between samples";
        EXPECT_EQ(pixel(page, 700, 300), Color4B(0, 0, 0, 255));
    }
    EXPECT_FALSE(draw->eraserIcon->isVisible());

    // A pen ends erase mode (so does choosing a colour directly); drawing is back.
    tap(draw->penPanel->pens[0]);
    EXPECT_FALSE(draw->erasing);
    draw->setEraseState(ERASER_ON);
    draw->changePenColor({0, 0, 0});
    EXPECT_FALSE(draw->erasing);
    EXPECT_FALSE(draw->eraserIcon->isVisible());
    stroke(line({260, 300}, 30, 4));
    EXPECT_EQ(pixel(shot(), 300, 300), Color4B(0, 0, 0, 255));
}

TEST_F(DrawSceneTest, SavesTakeTheFirstFreeNumberAndKeepItForTheVisit) {
    draw->changePenColor({250, 212, 35});
    stroke(line({200, 300}, 40, 7));
    takeEffects();
    tap(widget("Button_save"));
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{"music/button.mp3"}));
    EXPECT_EQ(draw->getChildByTag(VkHelper::kTipTag), nullptr) << "nothing is said before the file is there";
    finishSave(draw->canvas->referenceCount() - 1);
    ASSERT_TRUE(exists(1));
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{"voice/en/saveok.mp3", "music/save.mp3"}))
        << "the tip is spoken";
    EXPECT_NE(draw->getChildByTag(VkHelper::kTipTag), nullptr);
    {
        const ImageRef saved(decodeAsShown(file(1)));
        ASSERT_NE(saved.image, nullptr);
        const ImageRef page = shot();
        EXPECT_TRUE(samePixels(saved.image, page.image));
        EXPECT_EQ(pixel(saved, 50, 50), kClear) << "the white page is not saved";
    }
    expectStandardPng(file(1), shot());

    // Saving again in the same visit overwrites the same file with the newer drawing.
    stroke(line({200, 100}, 40, 4));
    save();
    EXPECT_FALSE(exists(2));
    {
        const ImageRef saved(decodeAsShown(file(1)));
        ASSERT_NE(saved.image, nullptr);
        EXPECT_EQ(pixel(saved, 240, 100).a, 255);
    }

    // Later visits take the first number free at their first save; a gap is filled.
    openScene();
    save();
    EXPECT_TRUE(exists(2));
    openScene();
    save();
    EXPECT_TRUE(exists(3));
    ASSERT_TRUE(files.removeFile(file(2)));
    openScene();
    save();
    EXPECT_EQ(draw->saveIndex, 2);
    EXPECT_TRUE(exists(2));
    EXPECT_FALSE(exists(4));
}

// A directory in the way takes its number; with every number the gallery lists taken, nothing is
// overwritten and the child is told that there is no room.
TEST_F(DrawSceneTest, SavingNeverOverwritesAnotherWork) {
    std::filesystem::create_directories(file(1));
    stroke(line({200, 300}, 40, 4));
    save();
    EXPECT_EQ(draw->saveIndex, 2);
    EXPECT_TRUE(exists(2));

    for (int n = 3; n <= QzGlobal::kLastDrawNumber; ++n) qztest::writeRaw(file(n), "work " + std::to_string(n));
    openScene();
    stroke(line({200, 300}, 40, 4));
    const std::string second = qztest::readRaw(file(2));
    takeEffects();
    tap(widget("Button_save"));
    director.runFor(0.2);
    EXPECT_EQ(draw->saveIndex, -1);
    EXPECT_EQ(qztest::readRaw(file(2)), second);
    for (int n = 3; n <= QzGlobal::kLastDrawNumber; ++n) ASSERT_EQ(qztest::readRaw(file(n)), "work " + std::to_string(n));
    EXPECT_FALSE(exists(QzGlobal::kLastDrawNumber + 1));
    // Written and spoken, with the "not saved" sound.
    EXPECT_EQ(takeEffects(),
              (std::vector<std::string>{"music/button.mp3", "voice/en/savefull.mp3", QzSaves::kNotSavedSound}));
    const engine::Node* tip = draw->getChildByTag(VkHelper::kTipTag);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Label*>(tip->children().at(0))->string(),
              QzGlobal::getInstance()->getString("savefull"));
}

TEST_F(DrawSceneTest, SavingNeverHoldsUpAFrame) {
    stroke(line({200, 300}, 40, 4));
    const std::uint32_t idle = draw->canvas->referenceCount();
    draw->saveFile();
    // The canvas is kept for the pending save, which ends on the engine thread at a later frame.
    EXPECT_EQ(draw->canvas->referenceCount(), idle + 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!exists(1) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(exists(1)) << "written while the engine thread ran no frame";
    EXPECT_EQ(draw->canvas->referenceCount(), idle + 1) << "no frame ran, so the save has not called back";
    finishSave(idle);
}

TEST_F(DrawSceneTest, FailedSaveKeepsTheEarlierFileAndTheDrawing) {
    stroke(line({200, 300}, 40, 4));
    save();
    ASSERT_TRUE(exists(1));
    const std::string earlier = qztest::readRaw(file(1));

    // The writable directory becomes unreachable: a path under a regular file.
    const std::string writable = files.writablePath();
    qztest::writeRaw(tmp.file("plain"), "not a directory");
    files.setWritablePath(tmp.file("plain/sub"));
    stroke(line({200, 100}, 40, 4));
    engine::setLogCapture(true);
    const std::uint32_t idle = draw->canvas->referenceCount();
    takeEffects();
    // The earlier save's tip may still be showing, depending on how many frames its write took.
    if (engine::Node* earlierTip = draw->getChildByTag(VkHelper::kTipTag)) earlierTip->removeFromParent();
    draw->saveFile();
    finishSave(idle);
    const engine::Node* tip = draw->getChildByTag(VkHelper::kTipTag);
    ASSERT_NE(tip, nullptr) << "a failed save says so";
    auto* label = dynamic_cast<engine::Label*>(tip->children().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), QzGlobal::getInstance()->getString("savefail"));
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{"voice/en/savefail.mp3", QzSaves::kNotSavedSound}));
    bool logged = false;
    for (const std::string& line : engine::capturedLogLines()) logged |= line.rfind("FILE:", 0) == 0;
    engine::setLogCapture(false);
    EXPECT_TRUE(logged) << "the failed write is logged";

    files.setWritablePath(writable);
    EXPECT_EQ(qztest::readRaw(file(1)), earlier);
    // The drawing on the canvas is intact and saves once the directory is back.
    save();
    const ImageRef saved(decodeAsShown(file(1)));
    ASSERT_NE(saved.image, nullptr);
    EXPECT_EQ(pixel(saved, 240, 100).a, 255);
    EXPECT_EQ(pixel(saved, 240, 300).a, 255);
}

// Undo and redo through the scene's buttons, each compared with the canvas as it was: pen strokes,
// an eraser stroke and a fresh page; a new stroke forgets the redo levels; the buttons are dimmed
// while there is nothing to undo or redo; the saved file stays as it was saved.
TEST_F(DrawSceneTest, UndoAndRedoGiveBackTheCanvasAsItWas) {
    engine::Widget* undo = widget("Button_undo");
    engine::Widget* redo = widget("Button_redo");
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_FALSE(undo->isBright());
    EXPECT_FALSE(redo->isBright());

    std::vector<std::vector<std::uint8_t>> states{canvasBytes()};
    stroke(line({200, 300}, 40, 10));
    states.push_back(canvasBytes());
    tap(draw->penPanel->pens[2]);
    stroke(line({220, 320}, 30, 13));
    states.push_back(canvasBytes());
    save();
    const std::string saved = qztest::readRaw(file(1));
    tap(draw->penPanel->eraser);
    stroke({{300, 300}, {380, 310}, {460, 300}});
    states.push_back(canvasBytes());
    // The fresh page asks first: closed with the cross, nothing happens; the tick held, it clears.
    tap(widget("Button_newpage"));
    auto* ask = dynamic_cast<UIHoldConfirm*>(UIDialog::openOn(draw));
    ASSERT_NE(ask, nullptr);
    ask->close();
    EXPECT_EQ(canvasBytes(), states.back());
    director.runFor(0.6);  // the button takes a press again after half a second
    tap(widget("Button_newpage"));
    ask = dynamic_cast<UIHoldConfirm*>(UIDialog::openOn(draw));
    ASSERT_NE(ask, nullptr);
    hold(ask->confirmButton, UIHoldConfirm::kHoldSeconds + 0.1);
    states.push_back(canvasBytes());
    ASSERT_EQ(states.back(), states.front()) << "a fresh page is blank";
    EXPECT_TRUE(undo->isBright());

    for (std::size_t k = states.size() - 1; k > 0; --k) {
        tap(undo);
        ASSERT_EQ(canvasBytes(), states[k - 1]) << "undo to state " << k - 1;
    }
    EXPECT_FALSE(undo->isBright());
    EXPECT_TRUE(redo->isBright());
    tap(undo);  // nothing left: nothing happens
    EXPECT_EQ(canvasBytes(), states[0]);
    for (std::size_t k = 1; k < 3; ++k) {
        tap(redo);
        ASSERT_EQ(canvasBytes(), states[k]) << "redo to state " << k;
    }
    EXPECT_EQ(qztest::readRaw(file(1)), saved) << "undo and redo leave the saved file alone";

    // A new stroke forgets what was undone; a touch that drew nothing is no level.
    tap(draw->penPanel->pens[0]);
    stroke(line({200, 500}, 40, 4));
    EXPECT_FALSE(redo->isBright());
    EXPECT_FALSE(draw->history.canRedo());
    const std::size_t levels = draw->history.undoCount();
    tap(Vec2{600, 600});
    stroke(line({200, 600}, 40, 3));  // three samples: no segment
    tap(draw->penPanel->eraser);
    stroke(line({900, 600}, 40, 6));  // rubbing blank paper
    EXPECT_EQ(draw->history.undoCount(), levels);
}

// The log beside the file replays to exactly the saved picture, across undos and a fresh page; a
// damaged log, a log of another version of the picture and a missing log are not offered.
TEST_F(DrawSceneTest, TheLogBesideASaveReplaysToThePictureSaved) {
    stroke(line({300, 100}, 50, 12));
    draw->freshPage();
    tap(draw->penPanel->pens[4]);
    stroke({{200, 200}, {300, 260}, {420, 240}, {520, 380}, {600, 300}, {700, 420}, {760, 380}});
    tap(draw->penPanel->pens[7]);
    stroke(line({150, 400}, 25, 20));
    stroke(line({150, 500}, 25, 20));
    tap(widget("Button_undo"));  // the last stroke is taken back: it is not in the making
    tap(draw->penPanel->eraser);
    stroke({{300, 400}, {340, 402}, {380, 404}, {420, 400}});
    saveWithLog();

    StrokeLog log;
    ASSERT_TRUE(StrokeLog::loadFor(file(1), log));
    EXPECT_EQ(log.edits().size(), 5u);  // stroke, fresh page, two strokes, the eraser
    DrawReplay replay(log);
    ASSERT_TRUE(replay.valid());
    replay.advanceTo(replay.duration() / 2);
    EXPECT_FALSE(replay.finished());
    replay.advanceTo(replay.duration());
    EXPECT_TRUE(replay.finished());
    const ImageRef picture(decodeAsShown(file(1)));
    ASSERT_NE(picture.image, nullptr);
    const ImageRef last(replay.canvas()->newImage(true));
    int worst = 0;
    for (std::size_t i = 0; i < picture->dataLength(); ++i) {
        worst = std::max(worst, std::abs(int(picture->data()[i]) - int(last->data()[i])));
    }
    EXPECT_LE(worst, 1) << "the last replayed frame is the saved picture";
    EXPECT_GT(pixel(last, 160, 400).a, 0) << "the replay is not blank";

    const std::string logPath = StrokeLog::pathFor(file(1));
    const std::string good = qztest::readRaw(logPath);
    std::string damaged = good;
    damaged[damaged.size() / 2] ^= 0x20;
    qztest::writeRaw(logPath, damaged);
    EXPECT_FALSE(StrokeLog::loadFor(file(1), log));
    qztest::writeRaw(logPath, good.substr(0, good.size() - 3));
    EXPECT_FALSE(StrokeLog::loadFor(file(1), log));
    // The picture saved again without its log catching up: the old log is another picture's.
    tap(draw->penPanel->pens[0]);
    stroke(line({300, 600}, 40, 4));
    saveWithLog();
    qztest::writeRaw(logPath, good);
    EXPECT_FALSE(StrokeLog::loadFor(file(1), log));
    ASSERT_TRUE(files.removeFile(logPath));
    EXPECT_FALSE(StrokeLog::loadFor(file(1), log));
}

// A saved drawing picked up again: the canvas starts as the file, saving writes back to the same
// number, and the log goes on from the earlier visit's.
TEST_F(DrawSceneTest, ASavedDrawingIsPickedUpAgainAndSavedUnderItsNumber) {
    stroke(line({200, 300}, 40, 10));
    saveWithLog();
    openScene();
    save();  // another drawing, number 2
    ASSERT_TRUE(exists(2));

    DrawScene::continueIndex = 1;
    openScene();
    EXPECT_EQ(DrawScene::continueIndex, -1);
    EXPECT_EQ(draw->saveIndex, 1);
    {
        const ImageRef saved(decodeAsShown(file(1)));
        EXPECT_TRUE(samePixels(saved.image, shot().image));
    }
    EXPECT_FALSE(draw->history.canUndo()) << "the picture as it was saved is where undo stops";
    tap(draw->penPanel->pens[1]);
    stroke(line({200, 500}, 40, 10));
    saveWithLog();
    EXPECT_FALSE(exists(3));
    const ImageRef saved(decodeAsShown(file(1)));
    EXPECT_GT(pixel(saved, 300, 300).a, 0);
    EXPECT_GT(pixel(saved, 300, 500).a, 0);

    StrokeLog log;
    ASSERT_TRUE(StrokeLog::loadFor(file(1), log));
    EXPECT_EQ(log.edits().size(), 2u);
    DrawReplay replay(log);
    replay.advanceTo(replay.duration());
    const ImageRef last(replay.canvas()->newImage(true));
    EXPECT_TRUE(samePixels(saved.image, last.image));

    // A drawing whose log is gone is picked up all the same, but no log is kept for it any more.
    ASSERT_TRUE(files.removeFile(StrokeLog::pathFor(file(2))));
    DrawScene::continueIndex = 2;
    openScene();
    EXPECT_EQ(draw->saveIndex, 2);
    stroke(line({200, 500}, 40, 10));
    saveWithLog();
    EXPECT_FALSE(files.isFileExist(StrokeLog::pathFor(file(2))));
}

// The making as an animated WebP: ten times as fast as it was drawn, sped up further to stay
// within ten seconds, ending on the drawing.
TEST_F(DrawSceneTest, TheMakingExportsAsAnAnimatedWebPOfAtMostTenSeconds) {
    tap(draw->penPanel->pens[5]);
    for (int k = 0; k < 6; ++k) {
        touch(TouchPhase::Began, {200.0f, 150.0f + 80 * k});
        for (int i = 0; i < 40; ++i) {
            director.runFrames(30);  // a slow stroke: two minutes of drawing in all
            touch(TouchPhase::Moved, {200.0f + 20 * i, 150.0f + 80 * k});
        }
        touch(TouchPhase::Ended, {980.0f, 150.0f + 80 * k});
    }
    saveWithLog();
    StrokeLog log;
    ASSERT_TRUE(StrokeLog::loadFor(file(1), log));
    DrawReplay replay(log);
    ASSERT_GT(replay.duration(), 100.0);
    const std::string out = tmp.file("making.webp");
    ASSERT_TRUE(ReplayExport::writeWebP(replay, 1334, 750, out));

    const std::string bytes = qztest::readRaw(out);
    WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    ASSERT_TRUE(WebPAnimDecoderOptionsInit(&options));
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    ASSERT_NE(decoder, nullptr);
    WebPAnimInfo info;
    ASSERT_TRUE(WebPAnimDecoderGetInfo(decoder, &info));
    EXPECT_EQ(info.canvas_width, 667u);
    EXPECT_EQ(info.canvas_height, 375u);
    EXPECT_GE(info.frame_count, 50u);
    std::uint8_t* frame = nullptr;
    int timestamp = 0;
    std::vector<std::uint8_t> first, last;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        ASSERT_TRUE(WebPAnimDecoderGetNext(decoder, &frame, &timestamp));
        std::vector<std::uint8_t> pixels(frame, frame + 667 * 375 * 4);
        if (first.empty()) first = pixels;
        last = pixels;
    }
    WebPAnimDecoderDelete(decoder);
    EXPECT_LE(timestamp, 10000) << "the whole animation, its last frame's end included";
    // The last frame shows the drawing on the white page: the stroke of the third row, halved.
    const std::uint8_t* ink = &last[(static_cast<std::size_t>(375 - 155) * 667 + 300) * 4];
    EXPECT_LT(ink[0] + ink[1] + ink[2], 600) << "paint where the stroke is";
    const std::uint8_t* paper = &first[(static_cast<std::size_t>(375 - 155) * 667 + 300) * 4];
    EXPECT_GT(paper[0] + paper[1] + paper[2], 740) << "white before it was drawn";
}

}  // namespace
