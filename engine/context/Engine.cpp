#include "engine/context/Engine.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/Assert.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/BackgroundWorker.h"
#include "engine/base/EngineThread.h"
#include "engine/base/EngineThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/Audio.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/FontCaches.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/ScreenRenderer.h"
#include "engine/skeleton/SkeletonDataCache.h"

namespace engine {

namespace {

std::atomic<Engine*> g_current{nullptr};
bool g_defaultShutDown = false;

struct DefaultEngine {
    Engine engine;
    ~DefaultEngine() { g_defaultShutDown = true; }
};

void drainPool(AutoreleasePool& pool) {
    // Releasing may autorelease more objects; drain until nothing is left.
    for (int i = 0; i < 8 && pool.size() > 0; ++i) pool.drain();
}

}  // namespace

Engine& Engine::current() {
    if (Engine* running = g_current.load()) return *running;
    QZ_ASSERT(!g_defaultShutDown, "the engine was used after it shut down");
    static DefaultEngine started;
    return started.engine;
}

Engine::Engine() : previous_(g_current.load()) {
    recordEngineThread();
    // What the constructors below reach through the instance() forwards must already be there.
    g_current = this;
    engineThreadQueue_ = std::make_unique<EngineThreadQueue>();
    autoreleasePool_ = std::make_unique<AutoreleasePool>();
    fileUtils_.reset(new FileUtils());
    settingsStore_ = std::make_unique<SettingsStore>();
    fontCaches_ = std::make_unique<FontCaches>();
    textureCache_.reset(new TextureCache());
    spriteFrameCache_.reset(new SpriteFrameCache());
    skeletonDataCache_.reset(new SkeletonDataCache());
    cpuBackend_ = std::make_unique<CpuBackend>();
    screenRenderer_.reset(new ScreenRenderer());
    director_.reset(new Director());
    // What only the scenes gone showed is let go: the skeletons first, then the textures that
    // were theirs (a phone keeps only what the running scene holds).
    director_->setSceneChangeHook([this] {
        skeletonDataCache_->removeUnused();
        textureCache_->removeUnusedTextures();
#if defined(__GLIBC__)
        // The texels were decoded on the worker, in its own malloc arena, which keeps freed pages
        // until asked; handing them back is the worker's job, not the frame's.
        runInBackground([] { return malloc_trim(0) != 0; }, nullptr);
#endif
    });
    backgroundWorker_ = std::make_unique<BackgroundWorker>(*engineThreadQueue_);
}

Engine::~Engine() {
    shutDown();
    g_current = previous_;
    if (previous_) recordEngineThread();
}

void Engine::shutDown() {
    // Changes to the settings reach the disk, and every save asked for is written, before anything
    // goes; their answers run while the objects they name still exist.
    settingsStore_->flush();
    director_->reset();
    audio_.reset();
    spriteFrameCache_->removeSpriteFrames();
    skeletonDataCache_->removeAll();
    textureCache_->removeAllTextures();
    drainPool(*autoreleasePool_);
    // The worker stops after the jobs still given during the tear-down; what it hands back runs.
    backgroundWorker_.reset();
    engineThreadQueue_->drain();
    drainPool(*autoreleasePool_);
    screenRenderer_.reset();
    cpuBackend_.reset();
    skeletonDataCache_.reset();
    spriteFrameCache_.reset();
    textureCache_.reset();
    settingsStore_.reset();
    drainPool(*autoreleasePool_);
    // Last of the scene objects: node destructors reach the frame loop's action manager.
    director_.reset();
    fontCaches_.reset();  // no label is left to use a face
    fileUtils_.reset();
    drainPool(*autoreleasePool_);
    autoreleasePool_.reset();
    engineThreadQueue_.reset();
}

}  // namespace engine
