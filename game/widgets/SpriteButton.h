// SpriteButton: makes any widget of a loaded layout (an image, a panel) a button. It shrinks while
// pressed, clicks on release, runs its callback and then ignores presses for half a second, so a
// double tap cannot open two scenes.
//
// Scenes allocate buttons with plain new and never delete them: every button joins a process-wide
// pool, and releaseAll (called by the scenes' destructors) frees the buttons whose widget nobody
// but the button holds any more. That test is the widget's reference count, which is why the
// button keeps exactly one reference to its widget.
#pragma once

#include <functional>
#include <list>
#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"

class SpriteButton : public engine::Ref {
public:
    SpriteButton(engine::Widget* widget, std::function<void()> clickCallback);

    // Enables the button, stops the widget's actions (a pending re-enable among them) and puts the
    // widget back to its base scale.
    void reset();
    // What a tap does, for a press that comes from elsewhere (the back key): nothing while the
    // button is disabled or locked out.
    void press();

    // Frees, in pool order, every button whose widget is held by nothing but the button.
    static void releaseAll();

    // The owner may change clickSound, pressScale and repeatable right after construction.
    engine::Widget* widget;
    std::function<void()> clickCallback;
    float pressScale = 0.9f;
    float baseScale = 1.0f;  // taken again at every press
    float releaseScale = 1.0f;
    std::string clickSound = "music/button.mp3";
    bool repeatable = false;
    bool enabled = true;

    // Every button alive, in creation order.
    static std::list<SpriteButton*> pPool;

protected:
    ~SpriteButton() override;

private:
    void onTouch(engine::Widget::TouchEvent event);
    void onReleased();
};
