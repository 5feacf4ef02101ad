#include "app/SceneFlow.h"

#include "core/QzGlobal.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/TransitionFade.h"

namespace SceneFlow {

void prepareNextScene() { QzGlobal::getInstance()->followLanguage(); }

void replaceWithFade(engine::Scene* next) {
    if (!next) {
        engine::log("scene change refused: the next scene could not be created");
        return;
    }
    engine::Director::instance().replaceScene(
        engine::TransitionFade::create(kFadeSeconds, next, engine::Color3B::black()));
}

}  // namespace SceneFlow
