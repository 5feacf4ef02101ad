/*
 * Hands the director faded scene changes, and tells which scene will be left standing by looking
 * through a fade to the scene inside it.
 */
#include "game/app/SceneFlow.h"

#include "game/core/QzGlobal.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/TransitionFade.h"

namespace SceneFlow {

void prepareNextScene() { QzGlobal::getInstance()->followLanguage(); }

void replaceWithFade(engine::Scene* next) {
    if (!next) {
        engine::logError("scene change refused: the next scene could not be created");
        return;
    }
    engine::Director::instance().replaceScene(
        engine::TransitionFade::create(kFadeSeconds, next, engine::Color3B::black()));
}

bool isShownOrComing(const engine::Scene* scene) {
    engine::Director& director = engine::Director::instance();
    // A queued scene outranks the running one; if either is a fade, its incoming scene is
    // compared, so the outgoing scene gets false.
    engine::Scene* target = director.nextScene() ? director.nextScene() : director.runningScene();
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(target)) target = fade->inScene();
    return target == scene;
}

}  // namespace SceneFlow
