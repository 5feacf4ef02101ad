// SelectScene: building the home screen, the ways out of it (the modes, the gallery, the exit
// dialog) and the sound switch.
#include "game/home/SelectScene.h"

#include <iterator>
#include <string>
#include <vector>

#include "game/app/BackKey.h"
#include "game/app/SceneMap.h"
#include "game/colouring/FillSelectScene.h"
#include "game/core/JavaApi.h"
#include "game/core/LayoutCheck.h"
#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/base/Ref.h"
#include "engine/platform/SettingsStore.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "game/follow/FollowSelectScene.h"
#include "game/freedraw/DrawScene.h"
#include "game/gallery/GalleryScene.h"
#include "game/widgets/SpriteButton.h"
#include "game/widgets/UIParentGate.h"

namespace {

constexpr const char* kMusic = "music/bgm.mp3";
constexpr const char* kSoundOn = "ui/icon_sound.png";
constexpr const char* kSoundOff = "ui/icon_sound_close.png";

// The animals peek in from the screen's edges, one after another.
struct Peeker {
    // Both skeleton files are built from this: "xiong" loads anim/xiong.json and anim/xiong.atlas.
    const char* name;
    float rotation;
    float startDelay;
};
// The order matters: entry k stands at the layout's widget "Image_makeup" plus k + 1, so "zhu",
// the third entry, takes the place of Image_makeup3.
constexpr Peeker kPeekers[] = {{"xiong", 90, 0}, {"shizi", 90, 2}, {"zhu", -90, 4}};

// A setting that was never stored counts as on.
bool soundOn() { return engine::SettingsStore::instance().getBool("sound", true); }

}  // namespace

// Static, so it outlives the scene: the homepage report in init goes out once per run, not on each
// return to the home screen.
bool SelectScene::firstEnter = true;
int SelectScene::selIndex = 0;
bool SelectScene::bExitShowing = false;

SelectScene* SelectScene::create() { return engine::createAutoreleased<SelectScene>(); }

// A dialog still open goes with its scene (the engine ends with it open); the next home screen
// must be able to open its own.
SelectScene::~SelectScene() {
    SpriteButton::releaseAll();
    // The flag is shared by all home scenes, so only the scene that holds the open dialog may
    // reset it.
    if (exitDialog) bExitShowing = false;
}

bool SelectScene::init() {
    if (!Scene::init()) return false;

    // Without its layout the scene cannot be shown; the scene change is refused instead.
    engine::Node* layout = engine::LayoutLoader::load("select_scene.csb");
    if (!layout) return false;
    root = static_cast<engine::Widget*>(layout->getChildByName("Panel_root"));
    std::vector<std::string> needed = UISpineBtn::layoutWidgets();
    needed.insert(needed.end(), {"Panel_root/Button_gallery", "Image_title", "Image_sound", "Image_makeup1",
                                 "Image_makeup2", "Image_makeup3"});
    if (!root || !layoutHasWidgets(layout, "select_scene.csb", needed)) return false;
    addChild(layout);

    initUI();
    initBtns();
    initEvent();
    initSpineBtn();

    if (firstEnter) {
        firstEnter = false;
        JavaApi::JavaInterface("level", "enter_homepage", "1");
    }
    return true;
}

void SelectScene::initUI() {
    for (std::size_t k = 0; k < std::size(kPeekers); ++k) {
        const Peeker& peeker = kPeekers[k];
        const std::string base = std::string("anim/") + peeker.name;
        engine::SkeletonAnimation* animal =
            engine::SkeletonAnimation::create(base + ".json", base + ".atlas", 1.0f);
        // A skeleton that fails to load is skipped; the others keep their own places because k
        // still advances.
        if (!animal) continue;
        addChild(animal);
        animal->setPosition(
            engine::findWidgetByName(root, "Image_makeup" + std::to_string(k + 1))->position());
        animal->setRotation(peeker.rotation);
        // Each animal is placed at once but gets its animation only after its delay, so the three
        // start 0, 2 and 4 seconds in.
        VkHelper::delayCall(this, peeker.startDelay,
                            [animal] { animal->setAnimation(0, "animation", true); });
    }

    engine::Widget* title = engine::findWidgetByName(root, "Image_title");
    // The three moves add up to zero (5 - 10 + 5), so the title ends each 1.4 second round where
    // it began and does not drift.
    title->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveBy::create(0.35f, {0, 5}),
        engine::MoveBy::create(0.7f, {0, -10}),
        engine::MoveBy::create(0.35f, {0, 5}),
    })));
}

void SelectScene::initBtns() {
    auto* gallery = new SpriteButton(static_cast<engine::Widget*>(root->getChildByName("Button_gallery")),
                                     [] { SceneMap::homeToGallery(); });
    gallery->clickSound = "music/book.mp3";
    initSound();
}

void SelectScene::initSound() {
    soundIcon = static_cast<engine::ImageView*>(engine::findWidgetByName(root, "Image_sound"));
    // Applies the stored setting on entry, which sets the icon and, if sound is on, starts the
    // home music.
    changeSound(soundOn());
    // Each click reads the setting again and asks for its opposite, so the button keeps no state
    // of its own.
    new SpriteButton(soundIcon, [this] { changeSound(!soundOn()); });
}

// The home screen has no way back on screen: its back key asks whether to leave the game.
void SelectScene::initEvent() {
    BackKey::onBack(this, [this] {
        showExitDlg(this);
        return true;
    });
}

void SelectScene::initSpineBtn() {
    // selIndex is static and so carries the last choice into this new scene object.
    spineBtns.init(root, selIndex);
    spineBtns.onSelect = [this](int index) { onClickSpine(index); };
}

void SelectScene::onEnter() {
    Scene::onEnter();
    JavaApi::JavaInterface("ad", "3", "0");
}

void SelectScene::onClickSpine(int index) {
    selIndex = index;
    if (index == 2) {
        SceneMap::homeToColouringList();
    } else if (index == 0) {
        SceneMap::homeToGuidedList();
    } else {
        SceneMap::homeToFreeDrawing();
    }
}

void SelectScene::changeSound(bool on) {
    VkHelper::switchMusic(on);
    QzGlobal* global = QzGlobal::getInstance();
    if (on) {
        soundIcon->loadTexture(kSoundOn);
        // If the home track is already recorded as current, it is left alone instead of being
        // started again from the beginning.
        if (global->curMusic != kMusic) {
            VkHelper::playMusic(kMusic);
            global->curMusic = kMusic;
        }
    } else {
        soundIcon->loadTexture(kSoundOff);
        // Forgetting the track makes the comparison above differ the next time sound is switched
        // on, so the music starts again.
        global->curMusic.clear();
    }
}

void SelectScene::showExitDlg(engine::Node* parent) {
    if (bExitShowing) return;
    // Without its layout there is no dialog to show (the loader has said why in the log).
    engine::Node* dialog = engine::LayoutLoader::load("close_dlg.csb");
    engine::Node* dialogRoot = dialog ? dialog->getChildByName("Panel_root") : nullptr;
    if (!dialogRoot || !layoutHasWidgets(dialogRoot, "close_dlg.csb", {"Image_ok", "Image_cancel"})) return;
    bExitShowing = true;
    exitDialog = dialog;
    parent->addChild(exitDialog);
    VkHelper::showDialogText(engine::findWidgetByName(dialogRoot, "Text_ask"), "exit_ask");
    // Leaving the game is for a grown-up to decide: the gate first; refused, the dialog stays.
    new SpriteButton(engine::findWidgetByName(dialogRoot, "Image_ok"),
                     [parent] { UIParentGate::guard(parent, [] { engine::Director::instance().end(); }); });
    auto* cancel = new SpriteButton(engine::findWidgetByName(dialogRoot, "Image_cancel"), [this] {
        exitDialog->removeFromParent();
        exitDialog = nullptr;
        bExitShowing = false;
    });
    BackKey::pressButtonOnBack(exitDialog, cancel);
}
