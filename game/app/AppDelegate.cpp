// A placeholder start-up for the game's delegate: just enough for a host to run frames on the real
// engine. It sets the design resolution and runs an empty scene; the game's own start-up (view
// settings, launch values, the guided-drawing picture list as first scene) replaces it.
#include "app/AppDelegate.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"

namespace {

class GameApplication : public AppDelegate {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director& director = engine::Director::instance();
        director.setDesignResolution({1334.0f, 750.0f});
        // Start-up placeholder: the picture list takes this scene's place.
        director.runWithScene(engine::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::instance().stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::instance().startAnimation(); }
};

}  // namespace

std::unique_ptr<AppDelegate> createGameApplication() { return std::make_unique<GameApplication>(); }
