// GalleryScene: the child's saved works, in three views.
// (Being built: this first form only creates an empty scene, so the other scenes can lead here.)
#pragma once

#include "engine/nodes/Scene.h"

class GalleryScene : public engine::Scene {
public:
    static GalleryScene* create();
    bool init() override;

    // The view shown on entry.
    static int selIndex;
};
