// The fade through a colour between two scenes, stepped frame by frame through the director: the
// order of the scenes' life-cycle hooks, the hand-over, the freeing of the old scene, what the
// screen shows at each frame, and input while the fade runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsFixtures.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListeners.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

using engine::Color3B;
using engine::Color4B;
using engine::Scene;
using engine::TransitionFade;
using Hooks = std::vector<std::string>;

namespace {

// Fills its content with one colour and records its life cycle.
class LifeScene : public Scene {
public:
    static LifeScene* create(Hooks* hooks, const std::string& name, Color3B fill = Color3B::white()) {
        auto* scene = new LifeScene();
        scene->hooks_ = hooks;
        scene->name_ = name;
        scene->fill_ = fill;
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        note("leaving");
    }
    void onExit() override {
        Scene::onExit();
        note("exit");
    }
    void cleanup() override {
        Scene::cleanup();
        note("cleanup");
    }
    void draw(engine::Renderer& renderer, const engine::AffineTransform& toWorld) override {
        const engine::Size s = contentSize();
        const engine::DrawVertex corners[4] = {{toWorld.apply(engine::Vec2{0, 0}), {}},
                                               {toWorld.apply(engine::Vec2{s.width, 0}), {}},
                                               {toWorld.apply(engine::Vec2{s.width, s.height}), {}},
                                               {toWorld.apply(engine::Vec2{0, s.height}), {}}};
        renderer.drawQuad(nullptr, corners, Color4B(fill_, 255), engine::BlendFunc::replace());
    }

private:
    ~LifeScene() override { note("freed"); }
    void note(const char* hook) { hooks_->push_back(name_ + ":" + hook); }
    Hooks* hooks_ = nullptr;
    std::string name_;
    Color3B fill_;
};

class TransitionFadeTest : public fx::EffectsTest {
protected:
    void SetUp() override {
        fx::EffectsTest::SetUp();
        director.setDesignResolution({32, 16});
        a = LifeScene::create(&hooks, "a");
        start(a);
        hooks.clear();
    }
    // Fades from the running scene to `in` in 0.5 s through black.
    TransitionFade* fadeTo(Scene* in) {
        TransitionFade* fade = TransitionFade::create(0.5f, in, Color3B::black());
        director.replaceScene(fade);
        return fade;
    }

    // The scenes write to `hooks` while they go, so they go before it (the engine outlives it).
    void TearDown() override {
        director.reset();
        fx::EffectsTest::TearDown();
    }

    Hooks hooks;
    LifeScene* a = nullptr;
};

TEST_F(TransitionFadeTest, HooksRunInOrderAndTheOldSceneIsFreedAtTheHandOver) {
    LifeScene* b = LifeScene::create(&hooks, "b");
    TransitionFade* fade = fadeTo(b);
    EXPECT_EQ(fade->outScene(), a);

    director.runFrames(1);
    EXPECT_EQ(director.runningScene(), fade);
    EXPECT_EQ(hooks, (Hooks{"a:leaving", "b:enter"}));

    director.runFrames(29);
    EXPECT_EQ(director.runningScene(), fade);
    EXPECT_EQ(hooks.size(), 2u) << "nothing happens to the scenes during the fade";

    director.runFrames(1);  // the 30th frame of the fade: 0.5 s have passed
    EXPECT_EQ(director.runningScene(), b);
    EXPECT_EQ(hooks, (Hooks{"a:leaving", "b:enter", "a:exit", "a:cleanup", "a:freed", "b:entered"}));
    EXPECT_EQ(b->referenceCount(), 1u) << "held by the director alone; the transition is gone";
    EXPECT_TRUE(b->isRunning());

    director.runFrames(5);
    EXPECT_EQ(hooks.size(), 6u) << "the director does not enter the in-scene a second time";
}

TEST_F(TransitionFadeTest, ScreenFadesToBlackThenToTheNewScene) {
    engine::RenderTarget target(32, 16, false);
    engine::Renderer renderer;
    std::vector<Color4B> shown;  // the centre pixel, one per frame
    director.setRenderHook([&](engine::Node* scene) {
        renderer.clear();
        scene->visit(renderer, engine::AffineTransform::identity());
        target.clear({255, 0, 255, 255});
        engine::CpuBackend::shared().execute(renderer.commands(), target);
        shown.push_back(target.pixelAt(16, 8));
    });
    fadeTo(LifeScene::create(&hooks, "b", {0, 255, 0}));
    director.runFrames(32);

    // Frame f (0-based) has seen f updates of the fade: the black reaches full opacity at frame
    // 15 of 30, linearly both ways. White under black of opacity α shows 255 − α.
    const struct {
        int frame;
        Color4B colour;
    } expected[] = {
        {0, {255, 255, 255, 255}},  // entry frame: the old scene as it was
        {7, {136, 136, 136, 255}},  // α = 119
        {8, {119, 119, 119, 255}},  // α = 136: a quarter of the way lies between these two
        {14, {17, 17, 17, 255}},
        {15, {0, 0, 0, 255}},  // midpoint: black, the new scene underneath from here on
        {22, {0, 119, 0, 255}},
        {29, {0, 238, 0, 255}},
        {30, {0, 255, 0, 255}},  // handed over: the new scene alone
        {31, {0, 255, 0, 255}},
    };
    ASSERT_EQ(shown.size(), 32u);
    for (const auto& e : expected) {
        const Color4B got = shown[static_cast<std::size_t>(e.frame)];
        EXPECT_NEAR(got.r, e.colour.r, 1) << "frame " << e.frame;
        EXPECT_NEAR(got.g, e.colour.g, 1) << "frame " << e.frame;
        EXPECT_NEAR(got.b, e.colour.b, 1) << "frame " << e.frame;
        EXPECT_EQ(got.a, 255) << "frame " << e.frame;
    }
}

TEST_F(TransitionFadeTest, TouchesDuringTheFadeReachNoScene) {
    LifeScene* b = LifeScene::create(&hooks, "b");
    int heardByScene = 0, heardByFixed = 0;
    auto* sceneListener = engine::TouchOneByOneListener::create();
    sceneListener->onBegan = [&](const engine::Touch&) {
        ++heardByScene;
        return true;
    };
    director.eventDispatcher().addEventListenerForNode(sceneListener, b);
    auto* fixedListener = engine::TouchOneByOneListener::create();
    fixedListener->onBegan = [&](const engine::Touch&) {
        ++heardByFixed;
        return true;
    };
    director.eventDispatcher().addEventListenerWithFixedPriority(fixedListener, 5);

    auto tap = [&](int id) {
        director.eventDispatcher().dispatchTouches(engine::TouchPhase::Began, {{id, {10, 10}}});
        director.eventDispatcher().dispatchTouches(engine::TouchPhase::Ended, {{id, {10, 10}}});
    };
    fadeTo(b);
    director.runFrames(1);
    tap(1);
    director.runFrames(20);
    tap(2);
    EXPECT_EQ(heardByScene, 0);
    EXPECT_EQ(heardByFixed, 0);

    director.runFrames(10);
    ASSERT_EQ(director.runningScene(), b);
    tap(3);
    EXPECT_EQ(heardByScene, 1);
    EXPECT_EQ(heardByFixed, 1);
}

TEST_F(TransitionFadeTest, ReplacedBeforeItEndsBothScenesLeave) {
    fadeTo(LifeScene::create(&hooks, "b"));
    director.runFrames(10);
    hooks.clear();
    director.replaceScene(LifeScene::create(&hooks, "c"));
    director.runFrames(1);
    EXPECT_EQ(hooks, (Hooks{"a:exit", "a:cleanup", "a:freed", "b:leaving", "b:exit", "b:cleanup", "b:freed",
                            "c:enter", "c:entered"}));
    director.runFrames(30);
    EXPECT_EQ(hooks.size(), 9u) << "the abandoned fade never hands over";
}

TEST_F(TransitionFadeTest, AFadeTakenOverByAnotherFreezesAndLeavesWithIt) {
    TransitionFade* first = fadeTo(LifeScene::create(&hooks, "b"));
    director.runFrames(10);
    TransitionFade* second = fadeTo(LifeScene::create(&hooks, "c"));
    EXPECT_EQ(second->outScene(), first);
    director.runFrames(1);
    hooks.clear();
    director.runFrames(29);
    EXPECT_EQ(director.runningScene(), second) << "the first fade froze instead of handing over to b";
    EXPECT_TRUE(hooks.empty());
    director.runFrames(1);
    EXPECT_EQ(director.runningScene()->isTransition(), false);
    EXPECT_EQ(hooks, (Hooks{"a:exit", "a:cleanup", "a:freed", "b:leaving", "b:exit", "b:cleanup", "b:freed",
                            "c:entered"}));
}

}  // namespace
