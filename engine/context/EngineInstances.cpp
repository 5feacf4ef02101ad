// The process-wide accessors of the engine's objects: thin forwards to the current engine. They
// are defined here, above every folder whose class they belong to, so no folder includes upwards.
#include "engine/base/BackgroundWorker.h"
#include "engine/base/EngineThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/context/Engine.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/Audio.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/FontCaches.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/ScreenRenderer.h"
#include "engine/skeleton/SkeletonDataCache.h"

namespace engine {

// Looks the current engine up again on every call and caches nothing, so a reference obtained here
// belongs to the engine that was current at that moment and must not be kept past its destruction.
// The first call with no engine running starts the default one. The engine hands out objects it
// owns through pointers that are null before its constructor has made them and after its shut-down
// has freed them, so code run in either phase may only reach what exists by then.
EngineThreadQueue& EngineThreadQueue::instance() { return Engine::current().engineThreadQueue(); }
AutoreleasePool& AutoreleasePool::instance() { return Engine::current().autoreleasePool(); }
BackgroundWorker& BackgroundWorker::instance() { return Engine::current().backgroundWorker(); }
FileUtils& FileUtils::instance() { return Engine::current().fileUtils(); }
TextureCache& TextureCache::instance() { return Engine::current().textureCache(); }
SpriteFrameCache& SpriteFrameCache::instance() { return Engine::current().spriteFrameCache(); }
SkeletonDataCache& SkeletonDataCache::instance() { return Engine::current().skeletonDataCache(); }
FontCaches& FontCaches::instance() { return Engine::current().fontCaches(); }
CpuBackend& CpuBackend::shared() { return Engine::current().cpuBackend(); }
RenderBackend& activeRenderBackend() {
    Engine& engine = Engine::current();
    return engine.installedRenderBackend() ? *engine.installedRenderBackend() : engine.cpuBackend();
}
// The slot belongs to the current engine, so an engine started on top of another begins with the
// CPU backend. Passing null goes back to it.
void setActiveRenderBackend(RenderBackend* backend) { Engine::current().installedRenderBackend() = backend; }
ScreenRenderer& ScreenRenderer::instance() { return Engine::current().screenRenderer(); }
Director& Director::instance() { return Engine::current().director(); }

// The open check runs on each call, not once per process, because each engine has its own store.
// Engine::shutDown flushes through its own member instead, so shutting down does not open a store
// nobody used.
SettingsStore& SettingsStore::instance() {
    SettingsStore& store = Engine::current().settingsStore();
    // Unless the host opened it first, the first use opens "settings.json" in the writable folder.
    if (!store.isOpen()) store.open(FileUtils::instance().writablePath() + "settings.json");
    return store;
}

// Hands out the owning pointer itself, so a caller can install or replace the backend by assigning
// to it.
std::unique_ptr<Audio>& Audio::currentSlot() { return Engine::current().audio(); }

unsigned Node::nextOrderOfArrival() { return Engine::current().nextOrderOfArrival(); }

void Image::setPNGPremultipliedAlphaEnabled(bool enabled) { Engine::current().premultiplyPng() = enabled; }
bool Image::isPNGPremultipliedAlphaEnabled() { return Engine::current().premultiplyPng(); }

}  // namespace engine
