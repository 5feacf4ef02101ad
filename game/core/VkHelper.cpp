// VkHelper: sound behind the "sound" switch, delayed calls on carrier nodes, and the tip label.
#include "game/core/VkHelper.h"

#include "game/core/QzGlobal.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/Audio.h"
#include "engine/ui/Text.h"

namespace {

// A missing setting counts as on.
bool soundOn() { return engine::SettingsStore::instance().getBool("sound", true); }

}  // namespace

// ============================================================================================
// Sound
// ============================================================================================

int VkHelper::playEffect(const char* file, bool loop) {
    if (!soundOn()) return 0;
    return engine::Audio::current().playEffect(file, loop);
}

void VkHelper::stopEffect(int id) {
    if (id < 1) {
        engine::Audio::current().stopAllEffects();
    } else {
        engine::Audio::current().stopEffect(id);
    }
}

void VkHelper::playMusic(const char* file) {
    if (soundOn()) engine::Audio::current().playMusic(file, true);
}

// Turning sound on only stores the switch; music starts at the next playMusic. Turning it off does
// not stop effects that are already playing.
void VkHelper::switchMusic(bool on) {
    engine::SettingsStore::instance().setBool("sound", on);
    if (!on) engine::Audio::current().stopMusic();
}

// ============================================================================================
// Delayed calls
// ============================================================================================

void VkHelper::delayCall(engine::Node* owner, float delay, std::function<void()> callback, int tag) {
    // The tag is looked up among the owner's children, so it must differ from the tags of its
    // ordinary children, or this would remove one of them. Calls with tag -1 skip this and run
    // side by side.
    if (tag != -1) owner->removeChildByTag(tag, true);
    engine::Node* carrier = engine::Node::create();
    owner->addChild(carrier);
    if (tag != -1) carrier->setTag(tag);
    // The callback runs while the carrier is still in the sequence; RemoveSelf then takes the
    // carrier away, so that spent ones do not pile up on the owner.
    carrier->runAction(engine::Sequence::create({engine::DelayTime::create(delay),
                                                 engine::CallFunc::create(std::move(callback)),
                                                 engine::RemoveSelf::create(true)}));
}

void VkHelper::cancelDelayCall(engine::Node* owner, int tag) {
    engine::Node* carrier = owner->getChildByTag(tag);
    if (!carrier) return;
    carrier->stopAllActions();
    carrier->removeFromParent(true);
}

// ============================================================================================
// Interface helpers
// ============================================================================================

void VkHelper::addTipLabel(const std::string& text, engine::Node* parent, float fadeTime) {
    if (text.empty()) return;
    // There may be no running scene either, hence the second null check.
    if (!parent) parent = engine::Director::instance().runningScene();
    if (!parent) return;
    parent->removeChildByTag(kTipTag, true);

    engine::Label* label = engine::Label::createWithSystemFont(text, "", 32, {}, engine::TextHAlign::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    engine::Scale9Sprite* tip =
        engine::Scale9Sprite::create("ui/commontip_bg.png", engine::Rect(20, 20, 20, 20));
    tip->setContentSize({350, 100});
    tip->setAnchorPoint({0.5f, 0.5f});
    // Half of the 350 width, and one unit below half of the 100 height.
    label->setPosition(175, 49);
    tip->addChild(label);

    const engine::Size visible = engine::Director::instance().visibleSize();
    parent->addChild(tip, 1000, kTipTag);
    // Screen coordinates are used as the parent's own, so the parent's origin should be the
    // screen's bottom-left corner. On a visible height of 1000 the tip goes from 180 to 200 in one
    // second, and with the default fade it is gone after about three.
    tip->setPosition(visible.width * 0.5f, visible.height * 0.18f);
    tip->runAction(engine::Sequence::create({engine::EaseBounceOut::create(engine::MoveTo::create(
                                                 1.0f, {visible.width * 0.5f, visible.height * 0.2f})),
                                             engine::FadeOut::create(fadeTime > 0 ? fadeTime : 2.0f),
                                             engine::RemoveSelf::create(true)}));
}

void VkHelper::addTextTip(const std::string& key, engine::Node* parent, float fadeTime) {
    addTipLabel(QzGlobal::getInstance()->getString(key), parent, fadeTime);
    speakText(key);
}

void VkHelper::speakText(const std::string& key) {
    static int speaking = 0;
    const std::string voice = QzGlobal::getInstance()->getVoice(key);
    if (voice.empty()) return;
    // The check keeps an id of 0, left when sound was off, from reaching stopEffect, where it
    // would silence every effect. A key without a voice has already returned, so it leaves an
    // earlier voice running.
    if (speaking > 0) stopEffect(speaking);
    speaking = playEffect(voice.c_str(), false);
}

void VkHelper::showDialogText(engine::Widget* text, const std::string& key) {
    // The cast gives null for a null pointer and also for a widget that is not a Text; the voice
    // is spoken either way.
    if (auto* label = dynamic_cast<engine::Text*>(text)) label->setText(QzGlobal::getInstance()->getString(key));
    speakText(key);
}

bool VkHelper::nodeContainsPoint(engine::Node* node, engine::Vec2 point) {
    return node->boundingBox().containsPoint(point);
}
