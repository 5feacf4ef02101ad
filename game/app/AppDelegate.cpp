// The game's start-up: the view's design canvas and frame interval, the two launch values the host
// reads back from the settings, and the guided-drawing picture list as the first scene.
//
// The view itself is the host's: it opens its window (or runs headless) before launching has
// finished and tells the director the frame size, so launching keeps whatever frame it finds. The
// engine draws no frame-statistics overlay, so there is none to switch off.
#include "game/app/AppDelegate.h"

#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "game/follow/FollowSelectScene.h"
#include "game/widgets/QzKeyFocus.h"
#include "game/widgets/SpriteButton.h"

namespace {

constexpr engine::Size kDesignSize{1334.0f, 750.0f};

class GameApplication : public AppDelegate {
public:
    // The host ends the director (tearing down the last scene) before it lets the delegate go.
    // The last scene's buttons outlive its destructor, which runs while its layout is still
    // attached; with the layout gone they are free to go too.
    ~GameApplication() override {
        QzKeyFocus::reset();
        SpriteButton::releaseAll();
    }

    bool applicationDidFinishLaunching() override {
        engine::Director& director = engine::Director::instance();
        director.setAnimationInterval(1.0 / 60.0);
        // Exact fit: the canvas is stretched to the frame in x and y independently.
        director.setDesignResolution(kDesignSize);

        // Writes killed half-way (the game, or the device, stopped mid-save) leave their temporary
        // files behind; nothing reads them, so they only take room.
        engine::FileUtils& files = engine::FileUtils::instance();
        for (const std::string& folder : {files.writablePath(), files.writablePath() + "update/data/"})
            files.removeLeftoverTemporaryFiles(folder);

        engine::SettingsStore& settings = engine::SettingsStore::instance();
        settings.setInt("musictype", 0);
        FollowSelectScene* first = FollowSelectScene::create();
        if (!first) {
            engine::log("START: the picture list could not be set up (is the content pack there?)");
            return false;
        }
        director.runWithScene(first);
        QzKeyFocus::install();
        settings.setInt("gamescenetype", 1);
        return true;
    }

    // Music and effects go on as they are: the frame loop only pauses, once the settings changed
    // so far are on disk (a process in the background may be ended without notice).
    void applicationDidEnterBackground() override {
        engine::Director::instance().stopAnimation();
        engine::SettingsStore::instance().flush();
    }
    void applicationWillEnterForeground() override { engine::Director::instance().startAnimation(); }
};

}  // namespace

std::unique_ptr<AppDelegate> createGameApplication() { return std::make_unique<GameApplication>(); }
