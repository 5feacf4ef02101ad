// UIDialog: the dimmer, the panel, the cross and the touches of a modal question.
#include "game/widgets/UIDialog.h"

#include "game/app/BackKey.h"
#include "game/core/VkHelper.h"
#include "engine/scene/Director.h"
#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListeners.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

namespace {

constexpr engine::Color4B kDimmer{0, 0, 0, 150};
constexpr const char* kPanel = "ui/dlg_bg.png";
constexpr const char* kCancel = "ui/btn_cancel.png";
constexpr float kCancelScale = 0.7f;

}  // namespace

UIDialog* UIDialog::openOn(engine::Node* parent) {
    return parent ? dynamic_cast<UIDialog*>(parent->getChildByTag(kTag)) : nullptr;
}

bool UIDialog::init() {
    if (!Node::init()) return false;
    const engine::Size visible = engine::Director::instance().visibleSize();
    setContentSize(visible);
    addChild(engine::LayerColor::create(kDimmer, visible.width, visible.height));

    panel = engine::Sprite::create(kPanel);
    panel->setPosition(visible.width / 2, visible.height / 2);
    addChild(panel);
    const engine::Size size = panel->contentSize();
    cancelButton = engine::Sprite::create(kCancel);
    cancelButton->setScale(kCancelScale);
    cancelButton->setPosition(size.width * 0.22f, size.height * 0.3f);
    panel->addChild(cancelButton);

    // Every touch is the dialog's, wherever it lands: the scene behind stays still.
    auto* listener = engine::TouchOneByOneListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](const engine::Touch& touch) {
        pressingCancel_ = hits(cancelButton, touch.location);
        if (!pressingCancel_) onPress(touch.location);
        return true;
    };
    listener->onMoved = [this](const engine::Touch& touch) {
        if (!pressingCancel_) onMove(touch.location);
    };
    listener->onEnded = [this](const engine::Touch& touch) {
        if (!pressingCancel_) {
            onRelease(touch.location);
        } else if (hits(cancelButton, touch.location)) {
            VkHelper::playEffect("music/button.mp3", false);
            close();
        }
    };
    // A touch taken away (by the system) ends off every button.
    listener->onCancelled = [this](const engine::Touch&) {
        if (!pressingCancel_) onRelease({-1, -1});
    };
    engine::Director::instance().eventDispatcher().addEventListenerForNode(listener, this);
    // The back key answers "no", as the cross does; nothing behind the dialog hears it.
    BackKey::onBack(this, [this] {
        VkHelper::playEffect("music/button.mp3", false);
        close();
        return true;
    });
    return true;
}

bool UIDialog::present(engine::Node* parent, std::function<void()> onYes, std::function<void()> onNo) {
    if (!parent) parent = engine::Director::instance().runningScene();
    if (!parent || openOn(parent)) return false;
    onYes_ = std::move(onYes);
    onNo_ = std::move(onNo);
    parent->addChild(this, kZOrder, kTag);
    return true;
}

void UIDialog::close() { finish(false); }

void UIDialog::finish(bool yes) {
    if (answered_) return;
    answered_ = true;
    // The action may replace the scene; the dialog stays alive until it has run.
    engine::RefPtr<UIDialog> keep = this;
    std::function<void()> action = yes ? onYes_ : onNo_;
    removeFromParent();
    if (action) action();
}

bool UIDialog::hits(const engine::Node* node, engine::Vec2 world) {
    const engine::Node* parent = node->parent();
    const engine::Vec2 local = parent ? parent->convertToNodeSpace(world) : world;
    return node->isVisible() && node->boundingBox().containsPoint(local);
}
