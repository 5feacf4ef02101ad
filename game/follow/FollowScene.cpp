// FollowScene: set-up, the working files, the buttons and the touches handed to the step engine.
#include "game/follow/FollowScene.h"

#include "game/app/BackKey.h"
#include "game/app/SceneMap.h"
#include "game/core/JavaApi.h"
#include "game/core/LayoutCheck.h"
#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListeners.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "game/follow/FollowSelectScene.h"
#include "game/freedraw/UIPenSelect.h"
#include "game/gallery/GalleryScene.h"
#include "game/stepengine/DrawStep.h"
#include "game/widgets/SpriteButton.h"
#include "game/widgets/UIHoldConfirm.h"
#include "game/widgets/UIUndoButtons.h"

namespace {

constexpr const char* kMusic = "music/bgm2.mp3";
constexpr const char* kBackToGalleryIcon = "ui/icon_back_arrow.png";
constexpr int kLayoutZ = 10;
// The white page, then the stage over it, both under the step engine's view (0).
constexpr int kPageZ = -2;
constexpr int kStageZ = -1;
constexpr const char* kStageBackdrop = "ui/bg_stage.png";

}  // namespace

// Nothing here puts these flags back, so the scene that Button_reset opens comes up in the same
// mode as the one it replaces.
bool FollowScene::playMode = false;
bool FollowScene::backGallery = false;

FollowScene* FollowScene::create() { return engine::createAutoreleased<FollowScene>(); }

// The step engine's pending calls ride on its container, a child of this scene, so they die with
// it; the panel unhooks itself from the layout, which is still attached here.
FollowScene::~FollowScene() {
    // Both pointers are still null when init gave up early, and deleting null does nothing.
    delete stepEngine;
    delete penPanel;
    SpriteButton::releaseAll();
}

// The stage the character plays on, over the white page the child draws on and under everything
// else.
void FollowScene::finaleStarted() {
    // Asked for now, decoded on the worker during the shrink: the frame that freezes the view and
    // shows the stage would otherwise decode the full-screen picture itself (about 12 ms).
    engine::TextureCache::instance().addImage(kStageBackdrop);
}

void FollowScene::addStage() {
    engine::Sprite* stage = engine::Sprite::create(kStageBackdrop);
    if (!stage) return;
    stage->setAnchorPoint(engine::Vec2(0, 0));
    stage->setPosition(0, 0);
    stage->setScaleX(visibleSize.width / stage->contentSize().width);
    stage->setScaleY(visibleSize.height / stage->contentSize().height);
    // Opaque and drawn first: copied, not blended, which spares a blend of the whole screen.
    stage->setBlendFunc(engine::BlendFunc::replace());
    addChild(stage, kStageZ);
}

bool FollowScene::init() {
    if (!Scene::init()) return false;
    visibleSize = engine::Director::instance().visibleSize();
    layoutNode = engine::LayoutLoader::load("follow_scene.csb");
    std::vector<std::string> needed = UIPenSelect::layoutWidgets();
    needed.insert(needed.end(), {"Panel_root", "Panel_acts", "Panel_step_ctl", "Image_confirm_over",
                                 "Button_last", "Button_next", "Button_reset", "Image_back", "Image_delete",
                                 "Button_1", "Button_2", "Button_3"});
    if (!layoutNode || !layoutHasWidgets(layoutNode, "follow_scene.csb", needed)) return false;
    pictureName = QzGlobal::getInstance()->getSaveName(QzGlobal::getInstance()->followId, 0);

    addChild(engine::LayerColor::create({255, 255, 255, 255}), kPageZ);
    rootPanel = engine::findWidgetByName(layoutNode, "Panel_root");
    addChild(layoutNode, kLayoutZ);

    if (!playMode) loadData();
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("anim/hand_anim.plist");

    initUI(layoutNode);
    initBtns(layoutNode);
    initEvent();
    initDrawPic();

    if (!playMode) {
        levelName = "fd_" + QzGlobal::getInstance()->getCurAnimTip();
        JavaApi::JavaInterface("level", levelName, "1");
    }
    return true;
}

// A finished drawing of this picture stays in the working files (and in the list, the gallery and
// play) until a new one is saved over it; leaving half way keeps it. The step engine draws from
// the shipped copy meanwhile. Only working files that are missing are copied then, so that the
// new drawing, once saved, has its skeleton and atlas beside it.
void FollowScene::loadData() {
    VkHelper::stopEffect(-1);
    if (!engine::SettingsStore::instance().getBool(pictureName, false)) {
        resetWorkingFiles();
    } else {
        engine::FileUtils& files = engine::FileUtils::instance();
        for (const char* suffix : {".json", ".atlas"}) {
            if (!files.isFileExist(files.writablePath() + pictureName + suffix))
                VkHelper::copyFile(pictureName + suffix, "boss/" + pictureName + suffix);
        }
    }
    engine::logDebug("loaddata over");
}

// A copy that fails leaves whatever the writable directory holds; the scene goes on with it.
void FollowScene::resetWorkingFiles() {
    // The target comes first, then the source: for a picture named "spine7", "boss/spine7.json" is
    // copied to "spine7.json".
    for (const char* suffix : {".json", ".atlas", ".png"}) {
        VkHelper::copyFile(pictureName + suffix, "boss/" + pictureName + suffix);
    }
    // The drawing is saved under this same path, so a texture still cached for it would show the
    // old pixels in place of the fresh copy.
    engine::TextureCache::instance().removeTextureForKey(engine::FileUtils::instance().writablePath() +
                                                         pictureName + ".png");
}

void FollowScene::initUI(engine::Node*) {
    widget("Panel_acts")->setVisible(false);
    widget("Image_confirm_over")->setVisible(false);
    lastButton = widget("Button_last");
    nextButton = widget("Button_next");
    // Mode 1 is the only one that works here: any other value reads the current step from
    // stepEngine, which is still null.
    updateStepCtl(1);

    // The music may already be playing, coming from a scene that shares it.
    QzGlobal* global = QzGlobal::getInstance();
    if (global->curMusic != kMusic) {
        VkHelper::playMusic(kMusic);
        // Recorded so that the next scene can compare its own track with this one;
        // FollowSelectScene changes the music only when they differ.
        global->curMusic = kMusic;
    }
}

void FollowScene::initBtns(engine::Node*) {
    new SpriteButton(widget("Button_reset"), [] { SceneMap::guidedCharacterAgain(); });

    engine::Widget* back = widget("Image_back");
    if (backGallery) {
        if (auto* icon = dynamic_cast<engine::ImageView*>(back)) icon->loadTexture(kBackToGalleryIcon);
    }
    auto* backButton = new SpriteButton(back, [this] {
        if (backGallery) {
            SceneMap::guidedCharacterToGallery();
            return;
        }
        if (!stepEngine->playStarted) JavaApi::JavaInterface("level", levelName, "3");
        SceneMap::guidedCharacterToList();
    });
    BackKey::pressButtonOnBack(this, backButton);

    if (backGallery) {
        engine::Widget* remove = widget("Image_delete");
        remove->setVisible(true);
        // Gone for good once deleted: asked first, in a way a child does not answer by accident.
        new SpriteButton(remove, [this] {
            UIHoldConfirm::show(this, "delete_ask", [this] {
                resetWorkingFiles();
                engine::SettingsStore::instance().setBool(pictureName, false);
                SceneMap::guidedCharacterToGallery();
            });
        });
    }

    if (backGallery) {
        engine::Widget* exportButton = widget("Image_export");
        exportButton->setVisible(true);
        new SpriteButton(exportButton, [this] { exportCharacter(); });
    }

    for (int act = 1; act <= 3; ++act) {
        new SpriteButton(widget(("Button_" + std::to_string(act)).c_str()),
                         [this, act] { stepEngine->changeAct(act); });
    }
    lastButton->setClickCallback([this](engine::Widget*) { stepEngine->stepBack(); });
    nextButton->setClickCallback([this](engine::Widget*) { stepEngine->showNext(); });
}

void FollowScene::initEvent() {
    auto* listener = engine::TouchOneByOneListener::create();
    listener->onBegan = [this](const engine::Touch& touch) {
        touchBegun = true;
        stepEngine->onTouchBegin(touch.location);
        return true;
    };
    listener->onMoved = [this](const engine::Touch& touch) {
        if (touchBegun) stepEngine->onTouchMove(touch.location);
    };
    listener->onEnded = [this](const engine::Touch& touch) {
        if (touchBegun) stepEngine->onTouchEnd(touch.location);
    };
    engine::Director::instance().eventDispatcher().addEventListenerForNode(listener, this);
}

void FollowScene::initDrawPic() {
    stepEngine = new DrawStep();
    penPanel = new UIPenSelect(rootPanel, stepEngine);
    undoButtons = std::make_unique<UIUndoButtons>(rootPanel, stepEngine->strokeHistory);
    stepEngine->setRootNode(this);
    if (!playMode) {
        stepEngine->prepareNodes();
        return;
    }
    preparePlayUI();
    stepEngine->gotoPlay();
}

void FollowScene::update(float dt) { stepEngine->update(dt); }

void FollowScene::onExit() {
    Scene::onExit();
    VkHelper::stopEffect(-1);
}

engine::Widget* FollowScene::widget(const char* name) const {
    return engine::findWidgetByName(rootPanel, name);
}
