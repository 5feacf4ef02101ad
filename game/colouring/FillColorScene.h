// FillColorScene: colouring one line-art picture region by region. The picture is not a bitmap
// that is flood-filled: it is an outline sprite on top of one white sprite per region, all inside
// one container node that the child zooms (buttons, pinch) and drags. A tap tints the topmost
// region whose own pixels are opaque under the finger; which pixels those are comes from masks
// read back once from render textures the region sprites were drawn into.
//
// Set-up in FillColorScene.cpp, the picture and the tap test in FillColorSceneFill.cpp, the
// colour file and the saved picture image in FillColorSceneSave.cpp.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/colouring/FillCfg.h"
#include "game/core/JsonConfig.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/render/CanvasHistory.h"
#include "game/shared/IChangeColor.h"
#include "game/shared/StrokeLog.h"

namespace engine {
class Image;
class Sprite;
class Widget;
struct Touch;
}  // namespace engine

class UIFillSelect;
class UIUndoButtons;

class FillColorScene : public engine::Scene, public IChangeColor {
public:
    // The scene, autoreleased; nullptr when it cannot be built.
    static FillColorScene* create();

    bool init() override;
    void initData();
    void initUI();
    void initBtns();
    void initEvent();
    // Builds the picture and draws every region into its mask texture; the masks are read back
    // by initFill2 a moment later.
    void initFill();
    void initFill2();

    void onEnter() override;

    void changePenColor(engine::Color3B color) override;
    // The colouring scene has no eraser.
    void setEraseState(E_ERASER state) override;

    // Tints the topmost region that is opaque at `point` (scene coordinates) with fillColor.
    void checkFill(engine::Vec2 point);
    // The mask pixel at `point`, measured from the mask's bottom-left corner.
    static engine::Color4B getColorWrap(engine::Image* image, engine::Vec2 point);
    // The pixel at column x, row y (top row first); transparent outside the image.
    static engine::Color4B getColor(engine::Image* image, engine::Vec2 point);
    // The region number at the end of a piece name: "frame12_7" gives 7.
    static int getKeyIndex(const std::string& name);
    // The one congratulation of a visit, once no region is white any more.
    void checkFillAll();
    void limitScale();

    // The pinch: two fingers zoom the picture about its origin, the outline's centre.
    void onTouchesMoved(const std::vector<engine::Touch>& touches);

    // Region colours from the colour file, white where it has none.
    void loadSave();
    // The picture at zoom 1, centred, to "savefill<n>.png", and the colour file, as one unit
    // (ColouringSave), off the engine thread; `callback` gets, on the engine thread, whether both
    // were written.
    void saveFile(std::function<void(bool saved)> callback);
    // The colour file's document: "pics", one {"rgb": [r, g, b]} per region.
    std::shared_ptr<JsonConfig> colourDocument() const;

    engine::Widget* rootPanel = nullptr;
    engine::Color3B fillColor{0, 0, 0};
    engine::Size visibleSize;
    int regionCount = 0;
    std::string pictureName;
    engine::Node* picture = nullptr;
    int moveAccum = 0;
    engine::Sprite* outline = nullptr;
    int pictureOffsetX = -60;
    engine::Vec2 homePos;
    bool ready = false;
    float zoom = 1.0f;
    FillCfg cfg;
    std::vector<std::string> tips;
    JsonConfig catalogue;
    std::vector<engine::Color3B> colors;                   // region i at i - 1; white: not filled
    std::map<std::string, engine::Image*> regionImages;    // owned, released with the scene
    std::map<std::string, engine::Sprite*> regionSprites;  // children of picture
    std::map<std::string, engine::RefPtr<engine::RenderTexture>> regionTextures;  // until read back
    UIFillSelect* fillPanel = nullptr;
    bool tapCandidate = false;
    bool completed = false;
    // Each fill is a level: undo gives the region its colour back (the saved picture is drawn from
    // the region colours, so a save after an undo is right).
    engine::CanvasHistory history;
    // The fills of every visit; incomplete when the picture was coloured before logs were kept.
    StrokeLog strokeLog;
    bool logComplete = true;

    FillColorScene() = default;

protected:
    ~FillColorScene() override;

private:
    // The picture's tag for host events: "cf_" + its catalogue tip.
    std::string levelName() const;
    // Where region `name` sits inside picture.
    engine::Vec2 regionPosition(const std::string& name) const;
    void onSave();
    // Saves and leaves for the picture list; once only, however often the child presses.
    void onBack();
    // Puts the picture back at zoom 1 and its rest position over `seconds`, then runs `then`.
    void resetPicture(float seconds, std::function<void()> then);
    // Writes the picture and the colours now, for every save waiting.
    void startSave();

    // Region `region` (1-based) takes `colour`: its sprite and its entry in colors.
    void setRegionColour(int region, engine::Color3B colour);
    // Takes up the picture's log, when it is the making of the colours just restored.
    void loadStrokeLog();

    bool leaving_ = false;  // the back button has been pressed: the picture is on its way out
    int generation_ = 0;    // of the last save read or written
    bool saving_ = false;
    std::vector<std::function<void(bool)>> waitingSaves_;
    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);  // a save outliving the scene sees it expire
    std::unique_ptr<UIUndoButtons> undoButtons_;
    double lastEditEnd_ = 0;  // engine time, seconds
};
