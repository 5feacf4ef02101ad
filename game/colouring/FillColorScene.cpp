// FillColorScene: set-up, the host events of a visit, the buttons, and the touches that tap, drag
// and pinch the picture.
#include "game/colouring/FillColorScene.h"

#include <algorithm>

#include "game/app/BackKey.h"
#include "game/colouring/UIFillSelect.h"
#include "game/core/JavaApi.h"
#include "game/core/LayoutCheck.h"
#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"
#include "engine/scene/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListeners.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/Image.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "game/widgets/SpriteButton.h"
#include "game/widgets/UIUndoButtons.h"

namespace {

constexpr const char* kMusic = "music/bgm2.mp3";
constexpr float kMinZoom = 1.0f;
constexpr float kMaxZoom = 4.0f;
constexpr float kZoomInStep = 1.2f;
constexpr float kZoomOutStep = 0.8f;
// A finger that has wandered this many whole points is dragging, not tapping.
constexpr int kDragThreshold = 6;

}  // namespace

FillColorScene* FillColorScene::create() { return engine::createAutoreleased<FillColorScene>(); }

// fillPanel is still null when init stopped before initUI, which delete allows. The images made in
// initFill2 belong to the scene, so they are released here.
FillColorScene::~FillColorScene() {
    delete fillPanel;
    for (auto& entry : regionImages) entry.second->release();
    SpriteButton::releaseAll();
}

bool FillColorScene::init() {
    if (!Scene::init()) return false;
    visibleSize = engine::Director::instance().visibleSize();
    addChild(engine::LayerColor::create({255, 255, 255, 255}));

    engine::Node* layout = engine::LayoutLoader::load("fillcolor_scene.csb");
    std::vector<std::string> needed = UIFillSelect::layoutWidgets();
    needed.insert(needed.end(),
                  {"Panel_root", "Panel_code", "Image_back", "Image_save", "Image_bigger", "Image_smaller"});
    if (!layout || !layoutHasWidgets(layout, "fillcolor_scene.csb", needed)) return false;
    rootPanel = engine::findWidgetByName(layout, "Panel_root");
    addChild(layout, 0);

    QzGlobal* global = QzGlobal::getInstance();
    pictureName = "frame" + std::to_string(global->fillId);
    cfg.loadFile("gaming/" + pictureName + ".json", 1);
    cfg.frameNo = global->fillId;
    regionCount = static_cast<int>(cfg.pieceNames.size()) - 1;

    const float halfWidth = pictureOffsetX + visibleSize.width * 0.5f;
    homePos = {halfWidth, visibleSize.height * 0.5f};
    picture = engine::Node::create();
    picture->setPosition(homePos);
    picture->setContentSize({halfWidth * 2, visibleSize.height});
    engine::findWidgetByName(rootPanel, "Panel_code")->addChild(picture);
    picture->setScale(zoom);

    initData();
    initUI();
    initBtns();
    initEvent();
    initFill();

    JavaApi::JavaInterface("level", levelName(), "1");
    return true;
}

void FillColorScene::initData() {
    catalogue.loadFile(QzGlobal::getInstance()->getFramePath(), true);
    const rapidjson::Value& anims = catalogue.get("anims");
    if (!anims.IsArray()) return;
    for (const rapidjson::Value& entry : anims.GetArray()) {
        // An entry without a text tip still adds an empty string, so tips[k] stays with catalogue
        // entry k, as levelName expects.
        const bool hasTip = entry.IsObject() && entry.HasMember("tip") && entry["tip"].IsString();
        tips.push_back(hasTip ? entry["tip"].GetString() : "");
    }
}

void FillColorScene::initUI() {
    fillPanel = new UIFillSelect(rootPanel, this);
    fillPanel->randomColor();

    QzGlobal* global = QzGlobal::getInstance();
    if (global->curMusic != kMusic) {
        VkHelper::playMusic(kMusic);
        global->curMusic = kMusic;
    }
}

void FillColorScene::initBtns() {
    BackKey::pressButtonOnBack(
        this, new SpriteButton(engine::findWidgetByName(rootPanel, "Image_back"), [this] { onBack(); }));
    new SpriteButton(engine::findWidgetByName(rootPanel, "Image_save"), [this] { onSave(); });
    // Repeatable: a child pressing "bigger" three times quickly expects three steps.
    auto zoomBy = [this](float factor) {
        zoom *= factor;
        limitScale();
        picture->setScale(zoom);
    };
    auto* bigger = new SpriteButton(engine::findWidgetByName(rootPanel, "Image_bigger"),
                                    [zoomBy] { zoomBy(kZoomInStep); });
    bigger->repeatable = true;
    auto* smaller = new SpriteButton(engine::findWidgetByName(rootPanel, "Image_smaller"),
                                     [zoomBy] { zoomBy(kZoomOutStep); });
    smaller->repeatable = true;
    undoButtons_ = std::make_unique<UIUndoButtons>(rootPanel, history);
}

void FillColorScene::initEvent() {
    engine::EventDispatcher& dispatcher = engine::Director::instance().eventDispatcher();

    // Not swallowing: the pinch listener below must see the same fingers.
    auto* single = engine::TouchOneByOneListener::create();
    single->onBegan = [this](const engine::Touch&) {
        if (!ready) return false;
        tapCandidate = true;
        return true;
    };
    single->onMoved = [this](const engine::Touch& touch) {
        // The sum is cut to whole points after each move: three moves of 2.5 count 2, 4, 6, and
        // the third starts the drag. Moves shorter than 1 add nothing, so a trembling finger still
        // taps.
        moveAccum = static_cast<int>(touch.delta().length() + moveAccum);
        if (moveAccum >= kDragThreshold) {
            picture->setPosition(picture->position() + touch.delta());
            tapCandidate = false;
        }
    };
    single->onEnded = [this](const engine::Touch& touch) {
        moveAccum = 0;
        if (tapCandidate) checkFill(touch.location);
        tapCandidate = false;
    };
    dispatcher.addEventListenerForNode(single, this);

    auto* pinch = engine::TouchAllAtOnceListener::create();
    pinch->onMoved = [this](const std::vector<engine::Touch>& touches) { onTouchesMoved(touches); };
    dispatcher.addEventListenerForNode(pinch, this);
}

void FillColorScene::onTouchesMoved(const std::vector<engine::Touch>& touches) {
    if (touches.size() < 2) return;
    const float before = touches[0].previousLocation.distance(touches[1].previousLocation);
    if (before <= 0) return;  // two fingers on one spot give no ratio to zoom by
    const float after = touches[0].location.distance(touches[1].location);
    // Fingers going from 200 to 250 points apart turn a scale of 2 into 2.5. If they meet, after
    // is 0 and limitScale brings zoom up to 1.
    zoom = after / before * picture->scale();
    limitScale();
    picture->setScale(zoom);
}

void FillColorScene::limitScale() { zoom = std::min(std::max(zoom, kMinZoom), kMaxZoom); }

void FillColorScene::onEnter() {
    Scene::onEnter();
    JavaApi::JavaInterface("ad", "3", "0");
}

void FillColorScene::changePenColor(engine::Color3B color) { fillColor = color; }

void FillColorScene::setEraseState(E_ERASER) {}

std::string FillColorScene::levelName() const {
    // fillId counts from 1, so picture 3 reads tips[2]. A number outside the catalogue gives the
    // bare "cf_".
    const int index = QzGlobal::getInstance()->fillId - 1;
    const bool known = index >= 0 && index < static_cast<int>(tips.size());
    return "cf_" + (known ? tips[index] : std::string());
}
