// UIHoldConfirm: "really?" before a work is destroyed, in a form a small child does not answer by
// accident. The question on the panel, a green tick that must be held for kHoldSeconds while a ring
// fills up around it, and the cross of every dialog. Letting go (or sliding off the tick) before
// the ring is full empties it again and does nothing; the cross, or close(), keeps the work.
#pragma once

#include <functional>
#include <string>

#include "game/widgets/UIDialog.h"

class UIHoldRing;

class UIHoldConfirm : public UIDialog {
public:
    static constexpr float kHoldSeconds = 1.0f;

    // Shows the question of text key `questionKey` (shown and spoken) on `parent` (null: the
    // running scene). `onConfirm` runs once the tick has been
    // held long enough, `onCancel` (may be empty) when the dialog is closed instead. Null when a
    // dialog is open there already.
    static UIHoldConfirm* show(engine::Node* parent, const std::string& questionKey, std::function<void()> onConfirm,
                               std::function<void()> onCancel = nullptr);

    // How full the ring is, 0 ... 1.
    float progress() const { return held_ / kHoldSeconds; }

    engine::Sprite* confirmButton = nullptr;

    bool init() override;
    void update(float dt) override;

protected:
    void onPress(engine::Vec2 world) override;
    void onMove(engine::Vec2 world) override;
    void onRelease(engine::Vec2 world) override;

private:
    void letGo();

    UIHoldRing* ring_ = nullptr;
    bool holding_ = false;
    float held_ = 0.0f;
};
