// UIPenSelect: pen and eraser slides, the colour sent to the canvas owner, and the shuffle bag of
// the random pen choice.
#include "game/freedraw/UIPenSelect.h"

#include <string>

#include "game/core/LayoutCheck.h"
#include "game/core/Random.h"
#include "game/core/VkHelper.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListeners.h"
#include "engine/ui/Widget.h"
#include "game/widgets/QzKeyFocus.h"

namespace {

constexpr const char* kClickSound = "music/button.mp3";
constexpr float kPopSeconds = 1.2f;
constexpr float kPopScale = 1.2f;
constexpr float kPopPeriod = 0.3f;
// Far beyond the 1334-point design width.
constexpr float kHiddenX = 20000;

}  // namespace

std::vector<std::string> UIPenSelect::layoutWidgets() {
    std::vector<std::string> names = numberedWidgets("Image_pen", kPenCount, "/Image_color");
    names.insert(names.end(), {"Image_erase", "Panel_pen"});
    return names;
}

UIPenSelect::UIPenSelect(engine::Widget* root, IChangeColor* target) : root(root), target(target) {
    fillColorBag();
    initUI();
}

UIPenSelect::~UIPenSelect() {
    engine::Director::instance().eventDispatcher().removeEventListener(listener_.get());
    eraser->setClickCallback(nullptr);
}

void UIPenSelect::fillColorBag() {
    colorBag.clear();
    for (int i = 0; i < penCount; ++i) colorBag.push_back(i);
}

void UIPenSelect::initUI() {
    for (int k = 1; k <= penCount; ++k) {
        engine::Node* pen = engine::findWidgetByName(root, "Image_pen" + std::to_string(k));
        pens.push_back(pen);
        QzKeyFocus::addTarget(pen);
        penRestX = pen->position().x;
        penRestY = pen->position().y;
    }

    // Not swallowing: the owning scene hears the same touch (a touch on the canvas must still draw).
    listener_ = engine::TouchOneByOneListener::create();
    listener_->onBegan = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
    engine::Director::instance().eventDispatcher().addEventListenerForNode(listener_.get(), root);

    eraser = engine::findWidgetByName(root, "Image_erase");
    eraserRestX = eraser->position().x;
    eraserRestY = eraser->position().y;
    eraser->setClickCallback([this](engine::Widget*) { changeEraser(); });
    QzKeyFocus::addTarget(eraser);
}

// The touch is in scene coordinates and the pens are hit-tested in their parent's, which the
// layouts keep at the scene origin, unscaled. Every pen hit is selected, so where enlarged pens
// overlap the last one wins.
bool UIPenSelect::onTouchBegan(const engine::Touch& touch) {
    if (hidden) return false;
    for (engine::Node* pen : pens) {
        if (VkHelper::nodeContainsPoint(pen, touch.location)) {
            onSelectPen(pen);
            userPicked = true;
        }
    }
    return true;
}

void UIPenSelect::popOut(engine::Node* node) {
    node->runAction(
        engine::EaseElasticOut::create(engine::ScaleTo::create(kPopSeconds, kPopScale), kPopPeriod));
}

void UIPenSelect::onSelectPen(engine::Node* pen) {
    const engine::Vec2 at = pen->position();
    if (pen == selectedPen) return;
    if (eraserOn) changeEraser();

    selectedPen = pen;
    pen->setPosition(at.x - slideOffset, at.y);
    popOut(pen);
    target->changePenColor(pen->getChildByName("Image_color")->color());

    for (engine::Node* other : pens) {
        if (other == pen) continue;
        other->stopAllActions();
        other->setPositionX(penRestX);
        other->setScale(1.0f);
    }
    VkHelper::playEffect(kClickSound, false);
}

void UIPenSelect::cancelPens() {
    if (!selectedPen) return;
    selectedPen->stopAllActions();
    selectedPen->setPositionX(selectedPen->position().x + slideOffset);
    selectedPen->setScale(1.0f);
    selectedPen = nullptr;
}

void UIPenSelect::changeEraser() {
    const bool wasOn = eraserOn;
    eraserOn = !eraserOn;
    if (wasOn) {
        target->setEraseState(ERASER_OFF);
        eraser->setPositionX(eraserRestX);
        eraser->stopAllActions();
        eraser->setScale(1.0f);
    } else {
        target->setEraseState(ERASER_ON);
        eraser->setPositionX(eraserRestX - slideOffset);
        popOut(eraser);
        cancelPens();
    }
    VkHelper::playEffect(kClickSound, false);
}

void UIPenSelect::randomColor() {
    const int n = Random::get(0, static_cast<int>(colorBag.size()) - 1);
    onSelectPen(pens[colorBag[n]]);
    colorBag.erase(colorBag.begin() + n);
    if (colorBag.empty()) fillColorBag();
}

void UIPenSelect::hide() {
    hidden = true;
    engine::findWidgetByName(root, "Panel_pen")->setPositionX(kHiddenX);
}
