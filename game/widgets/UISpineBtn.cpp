// UISpineBtn: building the characters, the hop chain on root's action clock, and the touch handling.
#include "game/widgets/UISpineBtn.h"

#include "game/core/Random.h"
#include "game/core/VkHelper.h"
#include "engine/scene/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListeners.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Widget.h"
#include "game/widgets/QzKeyFocus.h"

namespace {

struct Character {
    const char* skeleton;
    const char* placeholder;
};

// By index: guided drawing, free drawing, colouring.
constexpr Character kCharacters[UISpineBtn::kCount] = {
    {"pt", "Image_follow"},
    {"yt", "Image_draw"},
    {"bt", "Image_fill"},
};

constexpr const char* kIdle = "anim1";
constexpr const char* kHighlighted = "anim2";
constexpr const char* kHop = "anim3";

}  // namespace

std::vector<std::string> UISpineBtn::layoutWidgets() {
    std::vector<std::string> names;
    for (const Character& character : kCharacters) names.push_back(character.placeholder);
    return names;
}

void UISpineBtn::init(engine::Widget* root, int selected) {
    this->root = root;
    this->selected = selected;
    for (const Character& character : kCharacters) {
        const std::string base = std::string("anim/") + character.skeleton;
        engine::SkeletonAnimation* anim =
            engine::SkeletonAnimation::create(base + ".json", base + ".atlas", 1.0f);
        anims.push_back(anim);
        if (!anim) continue;
        QzKeyFocus::addTarget(anim);
        root->addChild(anim);
        anim->setPosition(engine::findWidgetByName(root, character.placeholder)->position());
        anim->setAnimation(0, kIdle, true);
        anim->setScale(animScale);
    }
    play(selected, kHighlighted, true);
    initEvent();
    randomBtnAnim();
}

void UISpineBtn::initEvent() {
    auto* listener = engine::TouchOneByOneListener::create();
    listener->onBegan = [this](const engine::Touch& touch) {
        onTouchBegin(touch.location);
        return true;
    };
    engine::Director::instance().eventDispatcher().addEventListenerForNode(listener, root);
}

void UISpineBtn::randomBtnAnim() {
    VkHelper::delayCall(root, static_cast<float>(Random::get(2, 4)), [this] {
        int a = Random::get(0, 2);
        if (a == selected) a = a < kCount - 1 ? a + 1 : 0;
        // Nothing is queued after the hop: the character holds its last pose until a touch
        // restarts the loops.
        play(a, kHop, false);
        randomBtnAnim();
    });
}

// The characters are children of root, so their bounds are in root's space, which the layouts keep
// at the scene origin like the touch's. Every character is tested: where two overlap, both are
// reported and the later one stays selected.
void UISpineBtn::onTouchBegin(engine::Vec2 location) {
    for (int i = 0; i < kCount; ++i) {
        if (!anims[i] || !VkHelper::nodeContainsPoint(anims[i], location)) continue;
        selected = i;
        if (!clickSound.empty()) VkHelper::playEffect(clickSound.c_str(), false);
        if (onSelect) onSelect(i);
    }
    restartLoops();
}

void UISpineBtn::restartLoops() {
    for (int i = 0; i < kCount; ++i) play(i, i == selected ? kHighlighted : kIdle, true);
}

void UISpineBtn::play(int index, const char* animation, bool loop) {
    if (index >= 0 && index < static_cast<int>(anims.size()) && anims[index]) {
        anims[index]->setAnimation(0, animation, loop);
    }
}
