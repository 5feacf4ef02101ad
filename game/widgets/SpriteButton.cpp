// SpriteButton: the press animation, the click with its half-second lock-out, and the pool sweep.
#include "game/widgets/SpriteButton.h"

#include "game/core/VkHelper.h"
#include "engine/actions/Actions.h"

namespace {
constexpr float kLockSeconds = 0.5f;
}  // namespace

std::list<SpriteButton*> SpriteButton::pPool;

SpriteButton::SpriteButton(engine::Widget* widget, std::function<void()> clickCallback)
    : widget(widget), clickCallback(std::move(clickCallback)) {
    widget->setTouchEnabled(true);
    widget->setEnabled(true);
    baseScale = widget->scale();
    widget->setTouchCallback([this](engine::Widget*, engine::Widget::TouchEvent event) { onTouch(event); });
    widget->retain();
    pPool.push_back(this);
}

// Only releaseAll gets here, when the button holds the widget's last reference.
SpriteButton::~SpriteButton() { widget->release(); }

void SpriteButton::reset() {
    enabled = true;
    widget->stopAllActions();
    widget->setScale(baseScale);
}

void SpriteButton::press() {
    if (enabled) onReleased();
}

void SpriteButton::onTouch(engine::Widget::TouchEvent event) {
    if (!enabled) return;
    switch (event) {
        case engine::Widget::TouchEvent::Began:
            baseScale = widget->scale();
            widget->setScale(baseScale * pressScale);
            break;
        case engine::Widget::TouchEvent::Moved:
            break;
        case engine::Widget::TouchEvent::Cancelled:
            widget->setScale(baseScale * releaseScale);
            break;
        case engine::Widget::TouchEvent::Ended:
            onReleased();
            break;
    }
}

// The sound and the lock-out come before the callback: a callback that replaces the scene still
// clicks, and a second tap in the same frame finds the button locked.
void SpriteButton::onReleased() {
    widget->setScale(baseScale * releaseScale);
    if (!clickSound.empty()) VkHelper::playEffect(clickSound.c_str(), false);
    if (!repeatable) enabled = false;
    widget->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kLockSeconds), engine::CallFunc::create([this] { enabled = true; })}));
    if (clickCallback) {
        // The callback may replace itself (or the owner may reassign it) while it runs.
        std::function<void()> click = clickCallback;
        click();
    }
}

void SpriteButton::releaseAll() {
    for (auto it = pPool.begin(); it != pPool.end();) {
        SpriteButton* button = *it;
        if (button->widget->referenceCount() > 1) {
            ++it;
            continue;
        }
        it = pPool.erase(it);
        button->release();
    }
}
