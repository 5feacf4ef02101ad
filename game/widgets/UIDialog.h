// UIDialog: the modal question every confirmation of the game is built on. A dimmed screen that
// takes every touch (nothing behind it reacts while it is open), a panel in the middle and, at its
// bottom left, a red cross that closes it as "no". Subclasses put their question on the panel and
// call finish(true) when it is answered "yes".
//
// Shown on a parent (normally the running scene) with tag kTag, one at a time. close() answers
// "no" as the cross does; the back key calls it (BackKey), and openOn finds the open dialog.
#pragma once

#include <functional>

#include "engine/base/Math.h"
#include "engine/nodes/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

class UIDialog : public engine::Node {
public:
    static constexpr int kTag = 8990;
    static constexpr int kZOrder = 1500;  // above the layouts and the tip label

    // The dialog open on `parent`; null when there is none.
    static UIDialog* openOn(engine::Node* parent);

    // Answers "no": the dialog goes and the cancel action runs. Does nothing once answered.
    void close();

    engine::Node* panel = nullptr;
    engine::Sprite* cancelButton = nullptr;

protected:
    bool init() override;
    // Adds the dialog to `parent` (null: the running scene); false (and nothing shown) when a dialog
    // is open there already, so two quick presses never stack two questions.
    bool present(engine::Node* parent, std::function<void()> onYes, std::function<void()> onNo);
    // Removes the dialog, then runs the answer's action.
    void finish(bool yes);
    // True when `world` (a touch location) lies on `node`.
    static bool hits(const engine::Node* node, engine::Vec2 world);

    // A touch that did not begin on the cross; all of them are the dialog's.
    virtual void onPress(engine::Vec2) {}
    virtual void onMove(engine::Vec2) {}
    virtual void onRelease(engine::Vec2) {}

private:
    std::function<void()> onYes_;
    std::function<void()> onNo_;
    bool answered_ = false;
    bool pressingCancel_ = false;
};
