// SceneFlow: how the game changes scene (SceneMap names every change). The target is created
// through its static create, wrapped in a 0.5 s fade through black and handed to the director in
// place of the running scene. Scenes are never stacked; the director releases the previous one
// once the fade has handed over.
#pragma once

#include "engine/nodes/Scene.h"

namespace SceneFlow {

constexpr float kFadeSeconds = 0.5f;

// Replaces the running scene with next through the fade. A null scene (its init failed) is
// logged and changes nothing, so the child stays where they are.
void replaceWithFade(engine::Scene* next);

// Brings the language the host last asked for into force, for the scene about to be made.
void prepareNextScene();

// The scene is the one the director shows, is about to show or is fading to. A scene being
// replaced keeps running until the fade is over, and must then leave things to its successor.
bool isShownOrComing(const engine::Scene* scene);

// Creates a T and fades to it; returns the new scene (null when its init failed).
template <typename T>
T* goTo() {
    prepareNextScene();
    T* next = T::create();
    replaceWithFade(next);
    return next;
}

}  // namespace SceneFlow
