// UIParentGate: the three numbers, the keypad and the check of the order.
#include "game/widgets/UIParentGate.h"

#include <string>

#include "game/core/QzGlobal.h"
#include "game/core/Random.h"
#include "game/core/VkHelper.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/platform/SettingsStore.h"

namespace {

constexpr const char* kKey = "ui/commontip_bg.png";
constexpr float kKeySize = 78.0f;
// Distance between key centres; with keys of 78 it leaves gaps of 10.
constexpr float kKeyPitch = 88.0f;
constexpr engine::Color3B kInk{70, 50, 40};
constexpr engine::Color3B kNumber{255, 130, 30};
constexpr engine::Color3B kKeyDone{120, 220, 120};

engine::Label* text(const std::string& s, float size, engine::Color3B colour) {
    auto* label = engine::Label::createWithSystemFont(s, "", size, {}, engine::TextHAlign::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setColor(colour);
    return label;
}

}  // namespace

void UIParentGate::guard(engine::Node* parent, std::function<void()> onPass) {
    // With the gate off, onPass runs before guard returns; otherwise it runs later, from
    // finish(true), so callers cannot count on either order.
    if (!engine::SettingsStore::instance().getBool(kSettingKey, true)) {
        if (onPass) onPass();
        return;
    }
    UIParentGate* gate = engine::createAutoreleased<UIParentGate>();
    // Not read aloud: the gate is for those who can read it.
    if (gate) gate->present(parent, std::move(onPass), nullptr);
}

bool UIParentGate::init() {
    if (!UIDialog::init()) return false;
    // Three different numbers, so the order is all there is to get right.
    for (int i = 0; i < 3; ++i) {
        int n = 0;
        do {
            // Drawn again until it differs from the numbers before it: after 4 and 7, another 4 or
            // 7 is rejected. The range has to match the keypad's 1 ... 9.
            n = Random::get(1, 9);
        } while ((i > 0 && n == sequence_[0]) || (i > 1 && n == sequence_[1]));
        sequence_[static_cast<std::size_t>(i)] = n;
    }

    const engine::Size size = panel->contentSize();
    engine::Label* ask = text(QzGlobal::getInstance()->getString("gate_ask"), 30, kInk);
    ask->setPosition(size.width / 2, size.height * 0.84f);
    panel->addChild(ask);
    for (int i = 0; i < 3; ++i) {
        engine::Label* number = text(std::to_string(sequence_[static_cast<std::size_t>(i)]), 72, kNumber);
        number->setPosition(size.width * (0.12f + 0.12f * i), size.height * 0.55f);
        panel->addChild(number);
    }
    for (int n = 1; n <= 9; ++n) {
        // Three keys to a row, counted downwards from the top: 6 gives row 1, column 2, so its
        // centre is 176 right of and 88 below that of key 1.
        const int row = (n - 1) / 3, column = (n - 1) % 3;
        auto* key = engine::Scale9Sprite::create(kKey, engine::Rect(20, 20, 20, 20));
        key->setContentSize({kKeySize, kKeySize});
        key->setAnchorPoint({0.5f, 0.5f});
        key->setPosition(size.width * 0.56f + kKeyPitch * column, size.height * 0.62f - kKeyPitch * row);
        engine::Label* digit = text(std::to_string(n), 40, {255, 255, 255});
        digit->setPosition(kKeySize / 2, kKeySize / 2);
        key->addChild(digit);
        panel->addChild(key);
        keys_[static_cast<std::size_t>(n - 1)] = key;
    }
    return true;
}

// Returns 0 when no key is hit, which cannot be mistaken for a key because they start at 1.
int UIParentGate::keyAt(engine::Vec2 world) const {
    for (int n = 1; n <= 9; ++n) {
        if (hits(key(n), world)) return n;
    }
    return 0;
}

void UIParentGate::onPress(engine::Vec2 world) { pressedKey_ = keyAt(world); }

// A key counts when the finger is lifted on the key it went down on.
void UIParentGate::onRelease(engine::Vec2 world) {
    const int number = keyAt(world);
    // A touch that begins and ends off the keypad gives 0 both times, so the test for 0 keeps it
    // from counting as a wrong number. Sliding from one key to another is ignored as well, not
    // refused.
    if (number == 0 || number != pressedKey_) return;
    pressedKey_ = 0;
    VkHelper::playEffect("music/button.mp3", false);
    // entered_ counts the right numbers so far and is also the index of the next one. With 4, 7, 2
    // asked, touching 4 moves it to 1, and touching 2 then fails against 7 and ends the gate.
    if (number != sequence_[static_cast<std::size_t>(entered_)]) {
        engine::logDebug("GATE: refused");
        // Nothing may touch the gate after finish, which can release its last reference.
        finish(false);
        return;
    }
    key(number)->setColor(kKeyDone);
    // The third right number finishes the gate, so entered_ is not used as an index once it
    // reaches 3.
    if (++entered_ == 3) finish(true);
}
