// UIFillSelect: pot selection from touches and from the shuffle bag of the automatic mode.
#include "game/colouring/UIFillSelect.h"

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
constexpr float kSwellSeconds = 1.2f;
constexpr float kSwellScale = 1.2f;
constexpr float kSwellPeriod = 0.3f;
// The random choice keeps to pots 2 ... 10, the brightest of the tray: positions 1 ... 9.
constexpr int kFirstRandom = 1;
constexpr int kRandomCount = 9;

}  // namespace

std::vector<std::string> UIFillSelect::layoutWidgets() {
    return numberedWidgets("Image_pen", kSwatchCount, "/Image_color");
}

UIFillSelect::UIFillSelect(engine::Widget* root, IChangeColor* target) : root(root), target(target) {
    initUI();
}

UIFillSelect::~UIFillSelect() {
    engine::Director::instance().eventDispatcher().removeEventListener(listener_.get());
}

void UIFillSelect::initUI() {
    for (int k = 1; k <= swatchCount; ++k) {
        swatches.push_back(engine::findWidgetByName(root, "Image_pen" + std::to_string(k)));
        QzKeyFocus::addTarget(swatches.back());
    }
    // Swallowing: a touch on a pot must not also fill the region under it.
    listener_ = engine::TouchOneByOneListener::create();
    listener_->setSwallowTouches(true);
    listener_->onBegan = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
    engine::Director::instance().eventDispatcher().addEventListenerForNode(listener_.get(), root);
}

// The touch is in scene coordinates and the pots are hit-tested in their parent's, which the layout
// keeps at the scene origin, unscaled. A swollen pot overlaps its neighbours a little; the first pot
// in the list that contains the touch takes it.
bool UIFillSelect::onTouchBegan(const engine::Touch& touch) {
    for (engine::Node* swatch : swatches) {
        if (VkHelper::nodeContainsPoint(swatch, touch.location)) {
            autoRandom = false;
            onSelectPen(swatch);
            return true;
        }
    }
    return false;
}

void UIFillSelect::onSelectPen(engine::Node* swatch) {
    if (swatch == selectedSwatch) return;
    selectedSwatch = swatch;
    swatch->runAction(
        engine::EaseElasticOut::create(engine::ScaleTo::create(kSwellSeconds, kSwellScale), kSwellPeriod));
    target->changePenColor(swatch->getChildByName("Image_color")->color());

    for (engine::Node* other : swatches) {
        if (other == swatch) continue;
        other->stopAllActions();
        other->setScale(1.0f);
    }
    VkHelper::playEffect(kClickSound, false);
}

void UIFillSelect::randomColor() {
    if (colorBag.empty()) {
        for (int i = 0; i < kRandomCount; ++i) colorBag.push_back(kFirstRandom + i);
    }
    const int n = Random::get(0, static_cast<int>(colorBag.size()) - 1);
    onSelectPen(swatches[colorBag[n]]);
    colorBag.erase(colorBag.begin() + n);
}
