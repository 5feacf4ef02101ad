// DrawScene: the blank page. A white screen under a full-screen transparent canvas on which the
// child draws smoothed strokes with the pen panel's colours or rubs them out with the eraser, and
// a save button that writes the canvas to the next free "savedraw" + n + ".png" for the gallery.
//
// A visit starts with an empty canvas, or with a saved drawing the gallery hands over to go on
// with (continueIndex). A stroke is stamped into the canvas segment by segment and never redrawn;
// each finished stroke, eraser stroke and fresh page is a level of the canvas history (undo, redo)
// and an edit of the stroke log that the gallery replays.
//
// Set-up, strokes and buttons in DrawScene.cpp; saving, the log beside the file and picking a saved
// drawing up again in DrawSceneSave.cpp.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/nodes/Scene.h"
#include "engine/render/CanvasHistory.h"
#include "game/shared/IChangeColor.h"
#include "game/shared/StrokeLog.h"

namespace engine {
class RenderTexture;
class Sprite;
class Widget;
}  // namespace engine

class UIPenSelect;
class UIUndoButtons;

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
    // Writes the canvas to this visit's numbered file, off the engine thread, then its stroke log.
    void saveFile();

    // The finger is lifted (or undo is pressed while it is down): the stroke becomes one level.
    void endStroke();
    // Clears the page; one undo brings it back.
    void freshPage();

    // Set by the gallery: the number of a saved drawing the next visit goes on with (-1: none).
    static int continueIndex;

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

    engine::CanvasHistory history;
    StrokeLog strokeLog;
    // False when the canvas began with a saved drawing that has no usable log: the log then cannot
    // tell how the picture was made, and none is kept for it.
    bool logComplete = true;

    DrawScene() = default;

protected:
    ~DrawScene() override;

private:
    // Puts the saved drawing `number` on the canvas and takes up its log; false when it cannot be read.
    bool loadSaved(int number);
    void recordSample(engine::Vec2 point);
    // The canvas's changes since the last edit become one level, and `edit` the log's next edit.
    void commitEdit(StrokeLogEdit edit);

    std::unique_ptr<UIUndoButtons> undoButtons_;
    StrokeLogEdit stroke_;      // the stroke in progress, as the log will keep it
    bool strokeOpen_ = false;
    double lastEditEnd_ = 0;    // engine time, seconds
    double lastSample_ = 0;
};
