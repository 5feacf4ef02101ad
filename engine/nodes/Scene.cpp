/*
 * Builds a scene whose size is read from the director once, in init, and not updated here.
 */
#include "engine/nodes/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.0f, 0.0f});
    setContentSize(Director::instance().visibleSize());
    return true;
}

}  // namespace engine
