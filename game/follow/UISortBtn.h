// UISortBtn: the row of five picture-type buttons under the guided-drawing picture list. Exactly
// one is highlighted; a tap highlights it and reports its type (1 ... 5) to the owner, which then
// moves its carousel to the first picture of that type. Held by value in the owning scene.
#pragma once

#include <functional>

class SpriteButton;

namespace engine {
class Widget;
}

class UISortBtn {
public:
    static constexpr int kCount = 5;

    // Wraps the images "Image_sort1" ... "Image_sort5" found anywhere under root in buttons.
    void init(engine::Widget* root);
    // Highlights button `number` (1 ... 5) and shows the others normal; then, unless `silent`,
    // reports `number` through onSort.
    void onClickBtn(int number, bool silent);

    SpriteButton* buttons[kCount] = {};  // button k at buttons[k - 1]
    std::function<void(int)> onSort;     // set by the owner after init; may be empty
    engine::Widget* rootPanel = nullptr;
};
