// UISpineBtn: the three animated characters that stand for the game's modes (guided drawing, free
// drawing, colouring) on the home screen, and, at half scale, the gallery's three view tabs. Each
// idles in a loop, the chosen one plays a livelier loop, and every few seconds one of the others
// does a little hop. Touching a character reports its index (0 ... 2) through onSelect.
//
// Held by value in the owning scene, with the characters as children of that scene's layout root.
// The touch handler and the chain of hops run on root and call back into this object, so it must
// live as long as root runs, which it does as a member of the scene that owns the layout.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class SkeletonAnimation;
class Widget;
}  // namespace engine

class UISpineBtn {
public:
    static constexpr int kCount = 3;
    // The placeholders the characters stand on, found by name under the root given to init.
    static std::vector<std::string> layoutWidgets();

    UISpineBtn() = default;
    // The callbacks on root hold `this`.
    UISpineBtn(const UISpineBtn&) = delete;
    UISpineBtn& operator=(const UISpineBtn&) = delete;

    // Puts the characters "anim/pt", "anim/yt", "anim/bt" on root where the widgets "Image_follow",
    // "Image_draw" and "Image_fill" are, starts their loops and the hops, and listens to touches.
    void init(engine::Widget* root, int selected);
    // Every touch anywhere restarts the loops; it is never claimed for this alone, so whatever
    // else listens still hears it.
    void initEvent();
    // Schedules the next hop, 2 to 4 seconds from now, on a character other than the selected one.
    void randomBtnAnim();
    // Selects and reports every character whose bounds contain `location` (root's space), then
    // restarts the loops.
    void onTouchBegin(engine::Vec2 location);

    int selected = 0;
    std::string clickSound = "music/button.mp3";  // empty: silent
    engine::Widget* root = nullptr;
    float animScale = 1.0f;             // set before init
    std::function<void(int)> onSelect;  // set by the owner after init; may be empty
    // By index; a character whose files cannot be loaded stays null and is left out.
    std::vector<engine::SkeletonAnimation*> anims;

private:
    void play(int index, const char* animation, bool loop);
    void restartLoops();
};
