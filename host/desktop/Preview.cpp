// The preview scene.
#include "Preview.h"

#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/ScreenRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/LayoutLoader.h"

namespace qzhost {

namespace {

// The size test comes first because the subtraction would wrap round for a string shorter than the
// suffix. Case matters: ".PNG" does not match ".png".
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Track 0 is played without looping, so the animation comes to an end and the listener in
// cycleAnimations() can start the next one.
void playAnimation(engine::SkeletonAnimation* skeleton, const engine::Animation& animation) {
    skeleton->setAnimation(0, animation.name, false);
    engine::log("PREVIEW: playing '%s' (%.2f s)", animation.name.c_str(), animation.duration);
}

// Plays every animation once, in file order, then starts again from the first.
void cycleAnimations(engine::SkeletonAnimation* skeleton) {
    // A skeleton without animations gets no listener and stays still. This test also keeps the
    // modulo in the listener from dividing by zero.
    const std::vector<engine::Animation>& animations = skeleton->skeleton().data().animations;
    if (animations.empty()) return;
    // The node owns its animation state, which owns this listener: a plain pointer cannot dangle.
    skeleton->setTrackCompleteListener([skeleton](const engine::TrackEntry& entry) {
        const std::vector<engine::Animation>& all = skeleton->skeleton().data().animations;
        std::size_t index = 0;
        while (index < all.size() && &all[index] != entry.animation) ++index;
        // The finished entry is found by its address in the list, and the modulo wraps the step:
        // of three animations, index 2 is followed by (2 + 1) % 3 = 0.
        playAnimation(skeleton, all[(index + 1) % all.size()]);
    });
    playAnimation(skeleton, animations.front());
}

}  // namespace

bool runPreviewScene(const std::string& file, std::string& error) {
    engine::Director& director = engine::Director::instance();
    // Set before visibleSize() is read, since the centring below relies on that size. It stays set
    // even if the file then fails to load.
    director.setDesignResolution({1334.0f, 750.0f});
    const engine::Size screen = director.visibleSize();

    engine::Node* shown = nullptr;
    if (endsWith(file, ".csb")) {
        shown = engine::LayoutLoader::load(file);
        if (!shown) error = "the layout '" + file + "' does not load (see the LAYOUT: lines above)";
    } else if (endsWith(file, ".png")) {
        engine::Sprite* sprite = engine::Sprite::create(file);
        // A sprite alone is not enough: without a texture there is no picture to show, so that
        // counts as a failure too.
        if (sprite && sprite->texture())
            shown = sprite;
        else
            error = "the image '" + file + "' does not load";
    } else if (endsWith(file, ".json")) {
        // Cuts the five characters of ".json", so "cat.json" is paired with "cat.atlas" in the
        // same folder.
        const std::string atlas = file.substr(0, file.size() - 5) + ".atlas";
        engine::SkeletonAnimation* skeleton = engine::SkeletonAnimation::create(file, atlas);
        if (skeleton) {
            cycleAnimations(skeleton);
            shown = skeleton;
        } else {
            error =
                "the skeleton '" + file + "' with '" + atlas + "' does not load (see the SKEL: lines above)";
        }
    } else {
        error = "cannot preview '" + file +
                "': only layouts (.csb), images (.png) and skeletons (.json) can be shown";
    }
    if (!shown) return false;

    engine::Scene* scene = engine::Scene::create();
    // A mid grey shows both dark outlines and transparent edges.
    scene->addChild(engine::LayerColor::create({96, 96, 96, 255}));
    // Added after the grey layer so that it is drawn on top of it.
    scene->addChild(shown);
    // Centre what is shown by its bounds (for a skeleton: in the first pose of its first animation).
    engine::Rect box = shown->boundingBox();
    engine::Vec2 centreOfBox{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    engine::Vec2 at = shown->position();
    // Moves the node by the distance between the two centres, so its anchor does not matter. On a
    // 1334 x 750 screen, a box centred at (60, 50) shifts by (607, 325).
    shown->setPosition(at.x + screen.width / 2 - centreOfBox.x, at.y + screen.height / 2 - centreOfBox.y);
    director.runWithScene(scene);
    engine::log("PREVIEW: %s", file.c_str());
    return true;
}

}  // namespace qzhost
