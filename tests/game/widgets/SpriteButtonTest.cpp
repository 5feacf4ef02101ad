// SpriteButton through real touches on a real widget: the press and release scales, the click
// sound, the half-second lock-out against double taps, cancelling by sliding off, and the pool
// sweep that frees exactly the buttons whose widgets no scene holds any more.
#include <algorithm>

#include "WidgetFixture.h"
#include "game/core/VkHelper.h"
#include "engine/ui/Widget.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;

constexpr Vec2 kInside{200, 200};
constexpr Vec2 kOutside{400, 200};

// A widget that reports its own destruction.
class TrackedWidget : public engine::Widget {
public:
    static TrackedWidget* create(bool* freed) {
        auto* widget = engine::createAutoreleased<TrackedWidget>();
        widget->freed_ = freed;
        widget->setContentSize({100, 100});
        widget->setPosition(kInside);
        return widget;
    }

protected:
    ~TrackedWidget() override {
        if (freed_) *freed_ = true;
    }

private:
    bool* freed_ = nullptr;
};

bool pooled(const SpriteButton* button) {
    return std::find(SpriteButton::pPool.begin(), SpriteButton::pPool.end(), button) !=
           SpriteButton::pPool.end();
}

class SpriteButtonTest : public widgets::WidgetTest {
protected:
    // A 100 x 100 widget centred on kInside, on the running scene.
    engine::Widget* addWidget(float scale = 1) {
        engine::Widget* widget = TrackedWidget::create(nullptr);
        widget->setScale(scale);
        scene->addChild(widget);
        return widget;
    }
    SpriteButton* addButton(engine::Widget* widget) {
        return new SpriteButton(widget, [this] { ++clicks; });
    }
    int clicks = 0;
};

TEST_F(SpriteButtonTest, PressShrinksReleaseClicksAndLocksForHalfASecond) {
    engine::Widget* widget = addWidget(2);
    addButton(widget);
    EXPECT_TRUE(widget->isTouchEnabled());

    touch(TouchPhase::Began, kInside);
    EXPECT_FLOAT_EQ(widget->scale(), 1.8f);
    EXPECT_EQ(clicks, 0);
    touch(TouchPhase::Ended, kInside);
    EXPECT_FLOAT_EQ(widget->scale(), 2.0f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"music/button.mp3"});

    // A second tap at once, and one 0.4 s later, are ignored altogether: no shrink, no sound.
    touch(TouchPhase::Began, kInside);
    EXPECT_FLOAT_EQ(widget->scale(), 2.0f);
    touch(TouchPhase::Ended, kInside);
    director.runFor(0.4);
    tap(kInside);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(takeEffects().empty());

    director.runFor(0.2);
    tap(kInside);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(takeEffects().size(), 1u);
}

TEST_F(SpriteButtonTest, RepeatableClicksOnEveryTap) {
    SpriteButton* button = addButton(addWidget());
    button->repeatable = true;
    for (int i = 0; i < 3; ++i) tap(kInside);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(takeEffects().size(), 3u);
}

TEST_F(SpriteButtonTest, OwnersChooseTheSoundAndThePressScale) {
    engine::Widget* widget = addWidget();
    SpriteButton* button = addButton(widget);
    button->clickSound = "music/book.mp3";
    button->pressScale = 1.0f;
    touch(TouchPhase::Began, kInside);
    EXPECT_FLOAT_EQ(widget->scale(), 1.0f);
    touch(TouchPhase::Ended, kInside);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"music/book.mp3"});
}

TEST_F(SpriteButtonTest, SlidingOffCancelsWithoutClicking) {
    engine::Widget* widget = addWidget();
    addButton(widget);
    touch(TouchPhase::Began, kInside);
    touch(TouchPhase::Moved, kOutside);
    EXPECT_FLOAT_EQ(widget->scale(), 0.9f);
    touch(TouchPhase::Ended, kOutside);
    EXPECT_FLOAT_EQ(widget->scale(), 1.0f);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(takeEffects().empty());

    // A cancel does not lock the button.
    tap(kInside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SpriteButtonTest, SoundOffIsSilentButStillClicksAndLocks) {
    addButton(addWidget());
    VkHelper::switchMusic(false);
    audio_->clearCalls();
    tap(kInside);
    tap(kInside);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(takeEffects().empty());
}

TEST_F(SpriteButtonTest, WithoutCallbackItStillScalesClicksAndLocks) {
    engine::Widget* widget = addWidget();
    SpriteButton* button = new SpriteButton(widget, nullptr);
    touch(TouchPhase::Began, kInside);
    EXPECT_FLOAT_EQ(widget->scale(), 0.9f);
    touch(TouchPhase::Ended, kInside);
    EXPECT_FLOAT_EQ(widget->scale(), 1.0f);
    EXPECT_EQ(takeEffects().size(), 1u);
    EXPECT_FALSE(button->enabled);
    director.runFor(0.6);
    EXPECT_TRUE(button->enabled);
}

TEST_F(SpriteButtonTest, ResetUnlocksAndRestoresTheBaseScale) {
    engine::Widget* widget = addWidget(1.5f);
    SpriteButton* button = addButton(widget);
    tap(kInside);
    widget->setScale(3);
    button->reset();
    EXPECT_TRUE(button->enabled);
    EXPECT_FLOAT_EQ(widget->scale(), 1.5f);
    EXPECT_EQ(widget->numberOfRunningActions(), 0u);  // the pending unlock is gone too
    tap(kInside);
    EXPECT_EQ(clicks, 2);
}

// Scenes sweep the pool from their destructors, while their own layout is still attached.
class SweepingScene : public engine::Scene {
public:
    static SweepingScene* create(bool* destroyed) {
        auto* scene = engine::createAutoreleased<SweepingScene>();
        scene->destroyed_ = destroyed;
        return scene;
    }

protected:
    ~SweepingScene() override {
        SpriteButton::releaseAll();
        *destroyed_ = true;
    }

private:
    bool* destroyed_ = nullptr;
};

TEST_F(SpriteButtonTest, ReleaseAllFreesOnlyButtonsWhoseWidgetsNoSceneHolds) {
    bool firstDestroyed = false, secondDestroyed = false;
    bool firstWidgetFreed = false, secondWidgetFreed = false;

    SweepingScene* first = SweepingScene::create(&firstDestroyed);
    engine::Widget* layout = engine::Widget::create();
    first->addChild(layout);
    TrackedWidget* firstWidget = TrackedWidget::create(&firstWidgetFreed);
    layout->addChild(firstWidget);
    SpriteButton* firstButton = new SpriteButton(firstWidget, nullptr);
    director.replaceScene(first);
    director.runFrames(2);
    EXPECT_EQ(firstWidget->referenceCount(), 2u);  // its parent and the button

    SweepingScene* second = SweepingScene::create(&secondDestroyed);
    TrackedWidget* secondWidget = TrackedWidget::create(&secondWidgetFreed);
    second->addChild(secondWidget);
    SpriteButton* secondButton = new SpriteButton(secondWidget, nullptr);
    director.replaceScene(second);
    director.runFrames(2);

    // The first scene is gone; its sweep ran while its layout still held the widget, so the
    // button survived it and now holds the widget alone.
    ASSERT_TRUE(firstDestroyed);
    EXPECT_TRUE(pooled(firstButton));
    EXPECT_FALSE(firstWidgetFreed);
    EXPECT_EQ(firstWidget->referenceCount(), 1u);

    // The next sweep frees it, widget and all, and keeps the live scene's button and its widget.
    SpriteButton::releaseAll();
    EXPECT_FALSE(pooled(firstButton));
    EXPECT_TRUE(firstWidgetFreed);
    EXPECT_TRUE(pooled(secondButton));
    EXPECT_EQ(secondWidget->referenceCount(), 2u);
    EXPECT_FALSE(secondWidgetFreed);

    // The kept button still works.
    int clicks = 0;
    secondButton->clickCallback = [&clicks] { ++clicks; };
    tap(kInside);
    EXPECT_EQ(clicks, 1);

    director.reset();
    EXPECT_TRUE(secondDestroyed);
    SpriteButton::releaseAll();
    EXPECT_TRUE(secondWidgetFreed);
}

}  // namespace
