// DrawScene: building the page, the smoothed pen strokes and eraser stamps on the canvas, and the
// numbered saves.
#include "freedraw/DrawScene.h"

#include <algorithm>
#include <string>

#include "app/BackKey.h"
#include "app/SceneFlow.h"
#include "core/JavaApi.h"
#include "core/LayoutCheck.h"
#include "core/QzGlobal.h"
#include "core/QzMath.h"
#include "core/QzSaves.h"
#include "core/Thumbnails.h"
#include "core/VkHelper.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListeners.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "freedraw/UIPenSelect.h"
#include "home/SelectScene.h"
#include "widgets/SpriteButton.h"

namespace {

constexpr const char* kMusic = "music/bgm2.mp3";
constexpr const char* kNib = "ui/spr_nib.png";
constexpr float kEraserScale = 1.3f;
constexpr float kEraserIconScale = 0.8f;
constexpr int kCanvasZ = 50;
constexpr int kLayoutZ = 100;
// A segment gets a dab every 5 points of chord, never fewer than 5 nor more than 100.
constexpr float kDabSpacing = 5.0f;
constexpr int kMinDabs = 5;
constexpr int kMaxDabs = 100;

}  // namespace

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

    // Stamped with (zero, one minus source alpha): what lies under the brush loses colour and
    // alpha in proportion to the brush's alpha.
    eraserBrush = engine::Sprite::create("spine_skin/a1.png");
    eraserBrush->setScale(kEraserScale);
    eraserBrush->setBlendFunc(engine::BlendFunc::erase());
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
                                                      [] { SceneFlow::goTo<SelectScene>(); }));
    new SpriteButton(engine::findWidgetByName(rootPanel, "Button_save"), [this] { saveFile(); });
}

// The pen panel hears the same touches first and does not swallow them. A stroke starts with the
// first move, so a tap draws nothing.
void DrawScene::initEvent() {
    engine::TouchOneByOneListener* listener = engine::TouchOneByOneListener::create();
    listener->onBegan = [](const engine::Touch&) { return true; };
    listener->onMoved = [this](const engine::Touch& touch) { onTouchMove(touch.location); };
    listener->onEnded = [this](const engine::Touch&) { strokePoints.clear(); };
    engine::Director::instance().eventDispatcher().addEventListenerForNode(listener, this);
}

void DrawScene::onEnter() {
    Scene::onEnter();
    JavaApi::JavaInterface("hide_ad", "3", "0");
}

void DrawScene::changePenColor(engine::Color3B color) {
    penColor = color;
    setEraseState(ERASER_OFF);
}

void DrawScene::setEraseState(E_ERASER state) {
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
    if (erasing) {
        eraserBrush->setPosition(point);
        eraserIcon->setPosition(point);
        canvas->begin();
        canvas->visitNode(eraserBrush);
        canvas->end();
        return;
    }
    strokePoints.push_back(point);
    onSmoothDraw("");
}

// Four samples make one cubic segment; the fourth stays as the start of the next one, so the
// stroke is continuous and each sample is stamped once.
void DrawScene::onSmoothDraw(const char*) {
    if (strokePoints.size() < 4) return;
    const float chord = strokePoints[0].distance(strokePoints[3]);
    const int dabs = std::clamp(static_cast<int>(chord / kDabSpacing), kMinDabs, kMaxDabs);
    std::vector<engine::Vec2> curve(dabs);
    QzMath::ComputeBezier(strokePoints.data(), dabs, curve.data());
    strokePoints.erase(strokePoints.begin(), strokePoints.begin() + 3);

    engine::Sprite* nib = engine::Sprite::create(kNib);
    nib->setScale(nibScale);
    nib->setColor(penColor);
    canvas->begin();
    for (const engine::Vec2& at : curve) {
        nib->setPosition(at);
        canvas->visitNode(nib);
    }
    canvas->end();
}

// The write goes to a temporary file renamed into place, off the engine thread; a failed write
// leaves any earlier file as it was. Only the strokes are saved: the white page is not on the
// canvas, so what was never painted stays transparent.
void DrawScene::saveFile() {
    const std::string& prefix = QzGlobal::getInstance()->drawPrefix;
    if (saveIndex == -1) saveIndex = VkHelper::getNewIndex(prefix);
    // Every number is taken: no other work is overwritten, and the child hears why.
    if (saveIndex == -1) {
        engine::logError("save draw refused: every number up to %d is taken", QzGlobal::kLastDrawNumber);
        QzSaves::tellNotSaved("savefull");
        return;
    }
    // "Saved!" is only said once the file is really there: a child (and a parent) must be able to
    // trust it; a failure is said too. The canvas outlives the save; a scene already left gets no tip.
    canvas->saveToFile(prefix + std::to_string(saveIndex) + ".png",
                       [](engine::RenderTexture* texture, const std::string& path, bool saved) {
                           if (saved) {
                               Thumbnails::refresh(path);
                           } else {
                               engine::logError("save draw failed: %s", path.c_str());
                           }
                           if (!texture->isRunning()) return;
                           if (!saved) {
                               QzSaves::tellNotSaved();
                               return;
                           }
                           VkHelper::addTextTip("saveok", nullptr);
                           VkHelper::playEffect("music/save.mp3", false);
                       });
}
