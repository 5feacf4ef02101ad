// The engine context: every process-wide engine object, made in one explicit order when an engine
// starts and destroyed in the reverse order when it shuts down. The `instance()` accessors of
// those objects (Director::instance(), TextureCache::instance(), ...) are thin forwards to the
// current engine, so the code that uses them does not change.
//
// A host starts one engine for the whole run (Engine::current() starts the default one on first
// use; it shuts down at process exit, after everything made later has gone). A test makes its own
// with tests/support/EngineSandbox: the new engine is current until it is destroyed, and the one
// before it is current again.
//
// The log, fontconfig's configuration and the count of outside work stay process-wide: the log
// must outlive every engine to report its shut-down, fontconfig's configuration belongs to the
// system, and a download thread may still report its end during process exit.
#pragma once

#include <atomic>
#include <memory>

namespace engine {

class Audio;
class AutoreleasePool;
class BackgroundWorker;
class CpuBackend;
class Director;
class RenderBackend;
class EngineThreadQueue;
class FileUtils;
struct FontCaches;
class ScreenRenderer;
class SettingsStore;
class SkeletonDataCache;
class SpriteFrameCache;
class TextureCache;

class Engine {
public:
    // The running engine; the default one is started on first use.
    static Engine& current();

    // Starts an engine on the calling thread (which becomes the engine thread) and makes it current.
    Engine();
    // Waits for the background work given so far, runs what it handed back, tears the scenes
    // down, then frees the objects in the reverse order of start-up.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    EngineThreadQueue& engineThreadQueue() { return *engineThreadQueue_; }
    AutoreleasePool& autoreleasePool() { return *autoreleasePool_; }
    FileUtils& fileUtils() { return *fileUtils_; }
    SettingsStore& settingsStore() { return *settingsStore_; }
    FontCaches& fontCaches() { return *fontCaches_; }
    TextureCache& textureCache() { return *textureCache_; }
    SpriteFrameCache& spriteFrameCache() { return *spriteFrameCache_; }
    SkeletonDataCache& skeletonDataCache() { return *skeletonDataCache_; }
    CpuBackend& cpuBackend() { return *cpuBackend_; }
    // The backend a host installed for the render textures and the screen (the GL one), not owned:
    // the host keeps it and its context, and takes it out again. Null: the CPU backend.
    RenderBackend*& installedRenderBackend() { return installedRenderBackend_; }
    ScreenRenderer& screenRenderer() { return *screenRenderer_; }
    Director& director() { return *director_; }
    BackgroundWorker& backgroundWorker() { return *backgroundWorker_; }
    // Empty until a backend is installed (Audio::current() installs the silent one then).
    std::unique_ptr<Audio>& audio() { return audio_; }

    // Stamped on every child added or re-ordered, so ties in z-order keep the order of arrival.
    unsigned nextOrderOfArrival() { return nextOrderOfArrival_++; }
    // Whether PNGs are premultiplied as they are decoded (read on the worker too).
    std::atomic<bool>& premultiplyPng() { return premultiplyPng_; }

private:
    void shutDown();

    Engine* previous_ = nullptr;
    // In start-up order; destroyed from the bottom up.
    std::unique_ptr<EngineThreadQueue> engineThreadQueue_;
    std::unique_ptr<AutoreleasePool> autoreleasePool_;
    std::unique_ptr<FileUtils> fileUtils_;
    std::unique_ptr<SettingsStore> settingsStore_;
    std::unique_ptr<FontCaches> fontCaches_;
    std::unique_ptr<TextureCache> textureCache_;
    std::unique_ptr<SpriteFrameCache> spriteFrameCache_;
    std::unique_ptr<SkeletonDataCache> skeletonDataCache_;
    std::unique_ptr<CpuBackend> cpuBackend_;
    RenderBackend* installedRenderBackend_ = nullptr;
    std::unique_ptr<ScreenRenderer> screenRenderer_;
    std::unique_ptr<Director> director_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<BackgroundWorker> backgroundWorker_;
    unsigned nextOrderOfArrival_ = 1;
    std::atomic<bool> premultiplyPng_{true};
};

}  // namespace engine
