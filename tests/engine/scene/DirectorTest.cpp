/*
 * Steps the Director by hand, frame by frame, and checks what it does with scenes, cached
 * textures, posted work, its clock and window coordinates. The scenes append their hooks to the
 * fixture's log, so a test reads back the order in which they entered, updated, exited and were
 * freed. Handing over a scene does not enter it; a frame has to run first. Tests that look at one
 * step clear the log before it, and those that call end() run one more frame before checking the
 * result.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/actions/ScaleTo.h"
#include "engine/scene/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/EngineSandbox.h"

using engine::Director;
using engine::Scene;

namespace {

// Records its life-cycle hooks and per-frame updates.
class RecordingScene : public Scene {
public:
    // The log and label are set before init(), so no hook can run while log_ is still null. The
    // scene is autoreleased: the caller does not release it, and whoever needs it longer has to
    // retain it.
    static RecordingScene* create(std::vector<std::string>* log, const std::string& name) {
        auto* s = new RecordingScene();
        s->log_ = log;
        s->label_ = name;
        s->init();
        s->autorelease();
        return s;
    }
    // The update has to be asked for here, or the log would show no ":update" entries.
    bool init() override {
        if (!Scene::init()) return false;
        scheduleUpdate();
        return true;
    }
    void onEnter() override { Scene::onEnter(); log_->push_back(label_ + ":enter"); }
    void onExit() override { Scene::onExit(); log_->push_back(label_ + ":exit"); }
    void update(float) override { log_->push_back(label_ + ":update"); }
    ~RecordingScene() override { log_->push_back(label_ + ":freed"); }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string label_;
};

class DirectorTest : public ::testing::Test {
protected:
    // Outlives the engine: the scenes write to it until the engine frees them.
    std::vector<std::string> log;
    // Declared after the log because members are destroyed in reverse order, and before the
    // Director reference so that the instance is fetched once the sandbox is set up.
    qztest::EngineSandbox sandbox_;  // a fresh engine for each test
    Director& director = Director::instance();
};

TEST_F(DirectorTest, SceneStartsNextFrameAndReplacementFreesTheOldOne) {
    director.runWithScene(RecordingScene::create(&log, "a"));
    EXPECT_TRUE(log.empty());
    director.runFrames(1);
    // The frame that enters a scene does not update it; its updates begin with the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter"}));
    director.runFrames(1);
    EXPECT_EQ(log.back(), "a:update");

    log.clear();
    director.replaceScene(RecordingScene::create(&log, "b"));
    director.runFrames(1);
    // The old scene still updates in the frame of the switch, then exits and is freed at once.
    EXPECT_EQ(log, (std::vector<std::string>{"a:update", "a:exit", "a:freed", "b:enter"}));
    director.runFrames(1);
    EXPECT_EQ(log.back(), "b:update");
}

// A scene that takes over lets go of the textures only the scenes before it showed; the fade
// between them keeps both scenes' textures until it is over.
TEST_F(DirectorTest, ATextureOnlyTheSceneGoneShowedLeavesTheCacheWhenTheNextSceneTakesOver) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    const std::uint8_t texel[4] = {10, 20, 30, 255};
    auto cached = [&](const std::string& key) {
        engine::Image image;
        EXPECT_TRUE(image.initWithRawData(texel, 1, 1, true));
        return cache.addImage(&image, key);
    };
    auto sceneShowing = [&](const std::string& key) {
        Scene* scene = RecordingScene::create(&log, key);
        scene->addChild(engine::Sprite::createWithTexture(cached(key)));
        return scene;
    };
    director.runWithScene(sceneShowing("a"));
    director.runFrames(1);
    cached("asked for, not yet shown");
    director.runFrames(1);
    EXPECT_NE(cache.getTextureForKey("asked for, not yet shown"), nullptr) << "only a scene change lets go";

    director.replaceScene(engine::TransitionFade::create(0.5f, sceneShowing("b"), engine::Color3B::black()));
    // At 60 frames a second, 10 frames are about 0.17 s of the 0.5 s fade, so both scenes are
    // still in use.
    director.runFrames(10);
    EXPECT_NE(cache.getTextureForKey("a"), nullptr) << "the fade still shows the scene it leaves";
    // Another 60 frames carry the fade past its end, and scene "b" takes over.
    director.runFor(1);
    EXPECT_EQ(cache.getTextureForKey("a"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("asked for, not yet shown"), nullptr);
    EXPECT_NE(cache.getTextureForKey("b"), nullptr) << "the running scene keeps what it shows";
}

TEST_F(DirectorTest, StoppedLoopFreezesTimeButStillServesTheQueue) {
    director.runWithScene(RecordingScene::create(&log, "a"));
    director.runFrames(1);
    director.stopAnimation();
    log.clear();
    int served = 0;
    director.runOnEngineThread([&] { ++served; });
    director.runFrames(3);
    // Three frames ran but the function was served once, so it leaves the queue after running.
    EXPECT_EQ(served, 1);
    EXPECT_TRUE(log.empty());
    director.startAnimation();
    director.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:update"}));
}

TEST_F(DirectorTest, WorkPostedFromOtherThreadsRunsOnTheEngineThreadBeforeTheFrame) {
    director.runWithScene(RecordingScene::create(&log, "a"));
    director.runFrames(1);
    log.clear();
    // The thread that calls runFrames() is the engine thread, here the test's own.
    const std::thread::id engineThread = std::this_thread::get_id();
    std::atomic<int> wrongThread{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                director.runOnEngineThread([&] {
                    if (std::this_thread::get_id() != engineThread) ++wrongThread;
                    log.push_back("posted");
                });
            }
        });
    }
    // All posters finish before the frame starts, so it finds 4 * 100 functions queued; with the
    // scene's one update after them the log holds 401 entries.
    for (auto& t : posters) t.join();
    director.runFrames(1);
    ASSERT_EQ(log.size(), 401u);
    EXPECT_EQ(log.front(), "posted");
    EXPECT_EQ(log.back(), "a:update");
    EXPECT_EQ(wrongThread.load(), 0);
}

TEST_F(DirectorTest, RunForStepsWholeFramesAndEndTearsDown) {
    director.runWithScene(RecordingScene::create(&log, "a"));
    // A frame is 1/60 s, so one second is 60 frames.
    director.runFor(1.0);
    EXPECT_EQ(director.totalFrames(), 60u);
    EXPECT_DOUBLE_EQ(director.elapsedSeconds(), 1.0);
    director.runFor(0.01);  // less than a frame still runs one
    EXPECT_EQ(director.totalFrames(), 61u);
    director.end();
    director.runFrames(1);
    EXPECT_EQ(director.runningScene(), nullptr);
    EXPECT_EQ(log.back(), "a:freed");
}

TEST_F(DirectorTest, EndFreesAGivenSceneThatNeverRan) {
    // Made and given an action (which holds it) before it ever runs, as a first scene is.
    RecordingScene* scene = RecordingScene::create(&log, "a");
    scene->runAction(engine::ScaleTo::create(1.0f, 2.0f));
    director.runWithScene(scene);
    director.end();
    director.runFrames(1);
    // The single entry shows that the scene neither entered nor exited, and that the action's hold
    // on it was dropped too.
    EXPECT_EQ(log, (std::vector<std::string>{"a:freed"}));
}

TEST_F(DirectorTest, ExactFitMapsWindowPixelsToDesignPoints) {
    // Each axis scales on its own: x by 1334 / 667 = 2, y by 750 / 1500 = 0.5. Window y runs down
    // and design y up, so window y 0 gives 750 and 1500 gives 750 - 1500 * 0.5 = 0.
    director.setFrameSize({667, 1500});
    engine::Vec2 p = director.frameToDesign({667, 0});  // top-right corner of the window
    EXPECT_FLOAT_EQ(p.x, 1334.0f);
    EXPECT_FLOAT_EQ(p.y, 750.0f);
    p = director.frameToDesign({0, 1500});
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_EQ(director.visibleSize(), (engine::Size{1334, 750}));
}

}  // namespace
