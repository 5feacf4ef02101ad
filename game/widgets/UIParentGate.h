// UIParentGate: a grown-up's check before anything that leaves the child's space (leaving the
// game, a link to another app). Three numbers are shown big; the grown-up touches them on a
// keypad of 1 ... 9, in that order, which a child who cannot read the request does not do by
// chance. A wrong number ends the gate as a refusal, as does the cross; a refused gate does nothing.
//
// The settings key "parent_gate" (missing = on) turns it off: guard() then lets the action through
// at once (for tests; `qzdraw --parent-gate off`).
#pragma once

#include <array>
#include <functional>

#include "game/widgets/UIDialog.h"

class UIParentGate : public UIDialog {
public:
    static constexpr const char* kSettingKey = "parent_gate";

    // Runs `onPass` once a grown-up has passed the gate shown on `parent` (null: the running
    // scene), or at once when the gate is off. Nothing happens when the gate is refused, or when a
    // dialog is open there already.
    static void guard(engine::Node* parent, std::function<void()> onPass);

    // The numbers to touch, in order, and the keypad key of a number (1 ... 9).
    const std::array<int, 3>& sequence() const { return sequence_; }
    engine::Node* key(int number) const { return keys_[number - 1]; }
    int entered() const { return entered_; }

    bool init() override;

protected:
    void onPress(engine::Vec2 world) override;
    void onRelease(engine::Vec2 world) override;

private:
    int keyAt(engine::Vec2 world) const;

    std::array<int, 3> sequence_{};
    std::array<engine::Node*, 9> keys_{};
    int pressedKey_ = 0;
    int entered_ = 0;
};
