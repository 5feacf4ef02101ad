// DrawScene: building the page, the smoothed pen strokes and eraser stamps on the canvas, and the
// numbered saves.
#include "game/freedraw/DrawScene.h"

#include <algorithm>
#include <string>

#include "game/app/BackKey.h"
#include "game/app/SceneMap.h"
#include "game/core/JavaApi.h"
#include "game/core/LayoutCheck.h"
#include "game/core/QzGlobal.h"
#include "game/core/QzMath.h"
#include "game/core/VkHelper.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListeners.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "game/freedraw/FreeStrokes.h"
#include "game/freedraw/UIPenSelect.h"
#include "game/home/SelectScene.h"
#include "game/widgets/SpriteButton.h"
#include "game/widgets/UIHoldConfirm.h"
#include "game/widgets/UIUndoButtons.h"

namespace {

constexpr const char* kMusic = "music/bgm2.mp3";
constexpr float kEraserIconScale = 0.8f;
constexpr int kCanvasZ = 50;
constexpr int kLayoutZ = 100;
// Longer pauses are kept as this long: a replay need not wait through a meal.
constexpr double kLongestPause = 60.0;

double now() { return engine::Director::instance().elapsedSeconds(); }

std::uint32_t milliseconds(double seconds, double longest) {
    return static_cast<std::uint32_t>(std::clamp(seconds, 0.0, longest) * 1000.0 + 0.5);
}

}  // namespace

int DrawScene::continueIndex = -1;

DrawScene* DrawScene::create() { return engine::createAutoreleased<DrawScene>(); }

// The panel unhooks itself from the layout, which is still attached here.
DrawScene::~DrawScene() {
    delete penPanel;
    if (eraserBrush) eraserBrush->release();
    SpriteButton::releaseAll();
}

bool DrawScene::init() {
    if (!Scene::init()) return false;
    visibleSize = engine::Director::instance().visibleSize();
    addChild(engine::LayerColor::create({255, 255, 255, 255}));

    // Without its layout the scene cannot be shown; the scene change is refused instead.
    engine::Node* layout = engine::LayoutLoader::load("draw_scene.csb");
    if (!layout) return false;
    rootPanel = static_cast<engine::Widget*>(layout->getChildByName("Panel_root"));
    std::vector<std::string> needed = UIPenSelect::layoutWidgets();
    needed.insert(needed.end(), {"Image_back", "Button_save"});
    if (!rootPanel || !layoutHasWidgets(rootPanel, "draw_scene.csb", needed)) return false;
    addChild(layout, kLayoutZ);

    initUI();
    initBtns();
    initEvent();
    scheduleUpdate();

    JavaApi::JavaInterface("level", "free_draw", "1");
    return true;
}

void DrawScene::initUI() {
    penPanel = new UIPenSelect(rootPanel, this);

    const engine::Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};
    canvas = engine::RenderTexture::create(static_cast<int>(visibleSize.width),
                                           static_cast<int>(visibleSize.height));
    canvas->setPosition(centre);
    addChild(canvas, kCanvasZ);
    // A drawing from the gallery to go on with; one that cannot be read leaves a blank page.
    if (continueIndex > 0 && !loadSaved(continueIndex)) saveIndex = -1;
    continueIndex = -1;
    strokeLog.width = canvas->width();
    strokeLog.height = canvas->height();
    history.track({&canvas->target()});
    lastEditEnd_ = lastSample_ = now();

    eraserBrush = FreeStrokes::createEraserBrush();
    eraserBrush->setPosition(centre);
    eraserBrush->retain();

    eraserIcon = engine::Sprite::create("ui/icon_erase.png");
    eraserIcon->setAnchorPoint({0.1f, 0.5f});
    eraserIcon->setScale(kEraserIconScale);
    eraserIcon->setPosition(centre);
    addChild(eraserIcon, kCanvasZ);
    eraserIcon->setVisible(false);

    // The music may already be playing, coming from a scene that shares it.
    QzGlobal* global = QzGlobal::getInstance();
    if (global->curMusic != kMusic) {
        VkHelper::playMusic(kMusic);
        global->curMusic = kMusic;
    }
}

void DrawScene::initBtns() {
    BackKey::pressButtonOnBack(this, new SpriteButton(engine::findWidgetByName(rootPanel, "Image_back"),
                                                      [] { SceneMap::backToHome(); }));
    new SpriteButton(engine::findWidgetByName(rootPanel, "Button_save"), [this] { saveFile(); });
    undoButtons_ = std::make_unique<UIUndoButtons>(rootPanel, history, [this] { endStroke(); });
    // Asked first, with the tick to hold as before a delete: a page cleared by accident is a
    // fright, even though one undo brings it back.
    if (engine::Widget* page = engine::findWidgetByName(rootPanel, "Button_newpage")) {
        new SpriteButton(page, [this] {
            endStroke();
            UIHoldConfirm::show(this, "newpage_ask", [this] { freshPage(); });
        });
    }
}

// The pen panel hears the same touches first and does not swallow them. A stroke starts with the
// first move, so a tap draws nothing.
void DrawScene::initEvent() {
    engine::TouchOneByOneListener* listener = engine::TouchOneByOneListener::create();
    listener->onBegan = [](const engine::Touch&) { return true; };
    listener->onMoved = [this](const engine::Touch& touch) { onTouchMove(touch.location); };
    listener->onEnded = [this](const engine::Touch&) { endStroke(); };
    listener->onCancelled = [this](const engine::Touch&) { endStroke(); };
    engine::Director::instance().eventDispatcher().addEventListenerForNode(listener, this);
}

void DrawScene::onEnter() {
    Scene::onEnter();
    JavaApi::JavaInterface("hide_ad", "3", "0");
}

// A stroke drawn on while another finger picks a pen ends there: the log keeps one pen per stroke.
void DrawScene::changePenColor(engine::Color3B color) {
    endStroke();
    penColor = color;
    setEraseState(ERASER_OFF);
}

void DrawScene::setEraseState(E_ERASER state) {
    endStroke();
    erasing = state == ERASER_ON;
    if (!erasing) {
        eraserIcon->setVisible(false);
        return;
    }
    const engine::Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};
    eraserIcon->setPosition(centre);
    eraserBrush->setPosition(centre);
}

// Erasing stamps once per sample with nothing in between, so quick rubbing leaves separate marks.
void DrawScene::onTouchMove(engine::Vec2 point) {
    recordSample(point);
    if (erasing) {
        eraserIcon->setPosition(point);
        FreeStrokes::stampEraser(canvas, eraserBrush, point);
        return;
    }
    strokePoints.push_back(point);
    onSmoothDraw("");
}

// Four samples make one cubic segment; the fourth stays as the start of the next one, so the
// stroke is continuous and each sample is stamped once.
void DrawScene::onSmoothDraw(const char*) { FreeStrokes::smoothDraw(strokePoints, canvas, nibScale, penColor); }

// Every sample goes to the log with the pen as it is at the stroke's first sample, which is what
// the whole stroke is drawn with (a change of pen ends the stroke).
void DrawScene::recordSample(engine::Vec2 point) {
    const double t = now();
    if (!strokeOpen_) {
        strokeOpen_ = true;
        stroke_ = StrokeLogEdit();
        stroke_.pauseMs = milliseconds(t - lastEditEnd_, kLongestPause);
        stroke_.eraser = erasing;
        stroke_.colour = penColor;
        stroke_.nibScale = nibScale;
        lastSample_ = t;
    }
    stroke_.points.push_back(point);
    stroke_.gapsMs.push_back(static_cast<std::uint16_t>(milliseconds(t - lastSample_, 65.0)));
    lastSample_ = t;
}

// What the stroke changed is one level; undoing it steps the log back over its edit. A stroke
// that changed nothing (a tap, three samples of pen) is neither.
void DrawScene::endStroke() {
    strokePoints.clear();
    if (!strokeOpen_) return;
    strokeOpen_ = false;
    lastEditEnd_ = now();
    commitEdit(std::move(stroke_));
}

void DrawScene::commitEdit(StrokeLogEdit edit) {
    if (history.commitDrawing([this](bool redo) { redo ? strokeLog.redo() : strokeLog.undo(); })) {
        strokeLog.record(std::move(edit));
    }
}

void DrawScene::freshPage() {
    endStroke();
    canvas->clear(0, 0, 0, 0);
    StrokeLogEdit page;
    page.kind = StrokeLogEdit::Kind::FreshPage;
    page.pauseMs = milliseconds(now() - lastEditEnd_, kLongestPause);
    lastEditEnd_ = now();
    commitEdit(std::move(page));
}
