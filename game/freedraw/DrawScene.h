// DrawScene: the blank page. A white screen under a full-screen transparent canvas on which the
// child draws smoothed strokes with the pen panel's colours or rubs them out with the eraser, and
// a save button that writes the canvas to the next free "savedraw" + n + ".png" for the gallery.
//
// Every visit starts with an empty canvas; the canvas is the only record of the drawing, so a
// stroke is stamped into it segment by segment and never redrawn.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/nodes/Scene.h"
#include "shared/IChangeColor.h"

namespace engine {
class RenderTexture;
class Sprite;
class Widget;
}  // namespace engine

class UIPenSelect;

class DrawScene : public engine::Scene, public IChangeColor {
public:
    static DrawScene* create();

    bool init() override;
    void initUI();
    void initBtns();
    void initEvent();
    void onEnter() override;

    // Choosing a colour always leaves erase mode.
    void changePenColor(engine::Color3B color) override;
    void setEraseState(E_ERASER state) override;

    // One touch-moved sample, in scene coordinates: an eraser stamp, or a point of the stroke.
    void onTouchMove(engine::Vec2 point);
    // Stamps the curve through the pending points once there are four; the text is not used.
    void onSmoothDraw(const char* text);
    // Writes the canvas to this visit's numbered file, off the engine thread.
    void saveFile();

    engine::Widget* rootPanel = nullptr;
    engine::Size visibleSize;
    UIPenSelect* penPanel = nullptr;
    engine::RenderTexture* canvas = nullptr;
    // Not in the scene graph, so the scene holds a reference of its own.
    engine::Sprite* eraserBrush = nullptr;
    engine::Sprite* eraserIcon = nullptr;
    bool erasing = false;
    engine::Color3B penColor{0, 0, 0};
    float nibScale = 0.3f;
    // Samples of the stroke in progress not yet turned into a curve.
    std::vector<engine::Vec2> strokePoints;
    // Fixed by the first save of the visit, so later saves overwrite the same file.
    int saveIndex = -1;

    DrawScene() = default;

protected:
    ~DrawScene() override;
};
