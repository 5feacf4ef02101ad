/*
 * Sets up the engine for benchmarks without a window or sound, in a temporary folder of its own,
 * and drives it frame by frame. The constructor points the engine's shared instances at that
 * folder and the content pack, then installs a render hook that times each scene drawing. Touches
 * go through the director's dispatcher, and the destructor clears the shared state again.
 */
#include "GameWorld.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "FrameStats.h"
#include "game/core/QzGlobal.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Node.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/silent/SilentAudio.h"
#include "engine/scene/ScreenRenderer.h"
#include "engine/render/TextureCache.h"
#include "game/widgets/SpriteButton.h"

namespace scenebench {

std::string packDir() {
    // The environment variable wins over the folder compiled in.
    if (const char* dir = std::getenv("QZ_PACK_DIR")) return std::string(dir) + "/";
    return std::string(QZ_PACK_DIR) + "/";
}

GameWorld::GameWorld(Start start) {
    engine::setLogToStderr(std::getenv("QZ_BENCH_LOG") != nullptr);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qzbench-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the real folder name.
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    writable_ = root_ + "/writable/";
    std::filesystem::create_directories(writable_);

    engine::FileUtils& files = engine::FileUtils::instance();
    files.setAssetsRoot(packDir());
    files.setSearchPaths({});
    files.setWritablePath(writable_);
    engine::SettingsStore::instance().open(writable_ + "settings.json");
    auto audio = std::make_unique<engine::SilentAudio>();
    // Ownership moves to Audio on the next line; this plain pointer is valid only while that
    // backend stays current.
    audio_ = audio.get();
    engine::Audio::setCurrent(std::move(audio));

    director.setDesignResolution({static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)});
    // The screen renderer's own hook, timed.
    director.setRenderHook([this](engine::Node* scene) {
        Stopwatch watch;
        engine::ScreenRenderer::instance().renderScene(scene);
        lastRenderMs_ = watch.elapsedMs();
    });
    // HostOnly stops here, with no game data loaded and no scene running.
    if (start == Start::HostOnly) return;
    QzGlobal::getInstance()->initDataOnce();
    director.runWithScene(engine::Scene::create());
    frame();
}

GameWorld::~GameWorld() {
    // The scene goes first, while the buttons, textures and audio it may use still exist.
    director.reset();
    SpriteButton::releaseAll();
    engine::TextureCache::instance().removeAllTextures();
    engine::Audio::setCurrent(nullptr);
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void GameWorld::frame() {
    director.mainLoop();
    // The silent backend keeps a record of every sound for tests; a long run does not need it.
    audio_->clearCalls();
}

void GameWorld::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void GameWorld::touch(engine::TouchPhase phase, engine::Vec2 at, int finger) {
    director.eventDispatcher().dispatchTouches(phase, {{finger, at}});
}

void GameWorld::tap(engine::Vec2 at, int finger) {
    touch(engine::TouchPhase::Began, at, finger);
    touch(engine::TouchPhase::Ended, at, finger);
}

void GameWorld::tap(const engine::Node* node, int finger) {
    const engine::Size size = node->contentSize();
    // Aims at the middle of the node: a 100 x 40 node is tapped at its own (50, 20), converted to
    // world space.
    tap(node->convertToWorldSpace({size.width / 2, size.height / 2}), finger);
}

}  // namespace scenebench
