// UIFillSelect: the twelve paint pots of the colouring scene. A touched pot becomes the fill
// colour: it swells and its colour goes to the scene through IChangeColor. A pot's colour is
// content, not code: it is the colour of the pot's "Image_color" child as the layout authors it.
//
// Until the child touches a pot the panel is in automatic mode, and the scene asks it for a new
// random colour after every fill. The scene creates the panel with new once its layout is loaded
// and deletes it from its own destructor, while the layout is still attached.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/shared/IChangeColor.h"

namespace engine {
class Node;
class TouchOneByOneListener;
class Widget;
struct Touch;
}  // namespace engine

class UIFillSelect {
public:
    static constexpr int kSwatchCount = 12;
    // The widgets the panel finds by name in its owner's layout.
    static std::vector<std::string> layoutWidgets();

    UIFillSelect(engine::Widget* root, IChangeColor* target);
    ~UIFillSelect();
    UIFillSelect(const UIFillSelect&) = delete;
    UIFillSelect& operator=(const UIFillSelect&) = delete;

    // Finds "Image_pen1" ... "Image_pen12" under root and starts claiming the touches on them.
    void initUI();
    // Swells `swatch`, sends its colour and shrinks the others; nothing when it is already chosen.
    void onSelectPen(engine::Node* swatch);
    // Selects a pot as if touched (autoRandom stays as it is), drawing from pots 2 ... 10 only and
    // never repeating one until all nine have had their turn.
    void randomColor();

    // Cleared for good by the first touch on a pot.
    bool autoRandom = true;
    engine::Widget* root;
    IChangeColor* target;
    std::vector<engine::Node*> swatches;  // Image_pen1 ... Image_pen12, in that order
    // Positions in swatches still to be drawn by randomColor; refilled when a draw finds it empty.
    std::vector<int> colorBag;
    int swatchCount = kSwatchCount;
    engine::Node* selectedSwatch = nullptr;

private:
    bool onTouchBegan(const engine::Touch& touch);

    engine::RefPtr<engine::TouchOneByOneListener> listener_;
};
