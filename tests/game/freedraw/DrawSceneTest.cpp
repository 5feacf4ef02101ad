// The free-drawing scene on the real engine with the real pack, driven by real touches: the host
// hears it open, strokes land on the canvas in the pen's colour with the dab spacing of a smoothed
// segment, the eraser rubs out under each sample only, and saves go to the first free number, off
// the engine thread, without ever losing a drawing that was saved before.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <tuple>
#include <vector>

#include "../panels/PanelFixture.h"
#include "core/JavaApi.h"
#include "core/QzGlobal.h"
#include "core/QzMath.h"
#include "core/QzSaves.h"
#include "core/VkHelper.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "freedraw/DrawScene.h"
#include "freedraw/UIPenSelect.h"
#include "support/PlainPng.h"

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

}  // namespace
