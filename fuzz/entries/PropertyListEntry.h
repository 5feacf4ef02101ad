// XML property lists (engine/render PropertyList) and the two readers built on them: sprite-sheet
// frames (drawn from a 16 x 16 page, so a frame rectangle off the page would read outside it)
// and particle descriptions (run for half a second and drawn).
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/nodes/ParticleDescription.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/PropertyList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "fuzz/FuzzEnvironment.h"

namespace qzfuzz {

// Feeds one input to the plist parser, then separately to the sprite-sheet and particle readers,
// drawing whatever they accept. Text that fails the first parse goes no further. The frame cache
// and the texture page outlive a single input, so the cache is emptied after each sheet, while the
// page is made once and shared.
inline void drawSheetFrames(const engine::PlistValue& root) {
    const engine::PlistValue* frames = root.find("frames");
    if (frames == nullptr) return;
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    engine::Renderer renderer;
    for (const auto& entry : frames->entries()) {
        // A frame listed in the plist may be missing from the cache, so it is skipped rather than
        // looked up.
        if (!cache.hasSpriteFrame(entry.first)) continue;
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(cache.getSpriteFrameByName(entry.first));
        if (sprite) sprite->visit(renderer, engine::AffineTransform::translation(8.0f, 8.0f));
    }
    rasterize(renderer, 32, 32);
}

inline void runParticles(const engine::ParticleDescription& description, engine::Texture2D* page) {
    engine::ParticleSystem* system = engine::ParticleSystem::createWithDescription(description, page);
    if (system == nullptr) return;
    for (int frame = 0; frame < 30; ++frame) system->update(1.0f / 60.0f);
    engine::Renderer renderer;
    system->visit(renderer, engine::AffineTransform::translation(32.0f, 32.0f));
    rasterize(renderer, 64, 64);
}

inline std::string feedPropertyList(const std::string& bytes) {
    FuzzEnvironment& environment = FuzzEnvironment::instance();
    engine::PlistValue root;
    std::string error;
    if (!engine::parsePropertyList(bytes, root, error)) return {};

    // The extra retain keeps the page alive across inputs, beyond the pool drain that ends each
    // run.
    static engine::Texture2D* page = [] {
        engine::Texture2D* texture = engine::Texture2D::create(16, 16);
        texture->retain();
        return texture;
    }();
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    // The cache loads from a path, so the bytes go through a scratch file; root, parsed from the
    // same bytes, supplies the names to draw.
    if (cache.addSpriteFramesWithFile(environment.scratchFile("sheet.plist", bytes), page)) drawSheetFrames(root);
    // Runs even when loading failed, so no frame of this input can answer a lookup for the next
    // one.
    cache.removeSpriteFrames();

    engine::ParticleDescription particles;
    if (engine::parseParticleDescription(bytes, "fuzz.plist", particles)) runParticles(particles, page);
    // Comes last because the sprites and the particle system made above are not released by hand.
    engine::AutoreleasePool::instance().drain();
    return {};
}

}  // namespace qzfuzz
