// UIPenSelect: the column of ten pens and the eraser beside the canvas of the free-drawing and the
// guided-drawing scenes. It draws nothing itself: it slides the chosen pen (or the active eraser)
// out of the column and tells the canvas's owner through IChangeColor. A pen's colour is content,
// not code: it is the colour of the pen's "Image_color" child as the layout authors it.
//
// The owning scene creates the panel with new once its layout is loaded and deletes it from its
// own destructor, while the layout is still attached (the destructor unhooks the panel from the
// root's touches and the eraser's clicks).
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

class UIPenSelect {
public:
    static constexpr int kPenCount = 10;
    // The widgets the panel finds by name in its owner's layout.
    static std::vector<std::string> layoutWidgets();

    UIPenSelect(engine::Widget* root, IChangeColor* target);
    ~UIPenSelect();
    UIPenSelect(const UIPenSelect&) = delete;
    UIPenSelect& operator=(const UIPenSelect&) = delete;

    // Finds the pens and the eraser under root and starts watching touches on the pens.
    void initUI();
    // Switches the eraser on (sliding it out and putting the pen back) or off.
    void changeEraser();
    // Puts the pen that is out back into the column.
    void cancelPens();
    // Slides `pen` out and sends its colour; nothing when it is already out.
    void onSelectPen(engine::Node* pen);
    // Selects a pen as if touched (userPicked stays as it is), never repeating a pen until all
    // ten have had their turn.
    void randomColor();
    // Moves the column off screen for good; touches are declined from then on.
    void hide();

    // Set by the first touch on a pen and never cleared; the guided-drawing scene picks a random
    // pen for each new step only while it is false.
    bool userPicked = false;
    engine::Widget* root;
    IChangeColor* target;
    std::vector<engine::Node*> pens;  // Image_pen1 ... Image_pen10, in that order
    int penCount = kPenCount;
    engine::Node* selectedPen = nullptr;
    // Where the pens rest (the last pen's position; every pen shares its x).
    float penRestX = 0, penRestY = 0;
    float eraserRestX = 0, eraserRestY = 0;
    engine::Widget* eraser = nullptr;
    // How far a chosen pen or the active eraser slides to the left, in points.
    int slideOffset = 35;
    bool hidden = false;
    bool eraserOn = false;
    // Positions in pens still to be drawn by randomColor.
    std::vector<int> colorBag;

private:
    bool onTouchBegan(const engine::Touch& touch);
    void fillColorBag();
    // The enlargement of whatever has just slid out.
    static void popOut(engine::Node* node);

    engine::RefPtr<engine::TouchOneByOneListener> listener_;
};
