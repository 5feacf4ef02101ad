// SelectScene: the home screen: three mode characters, the gallery, the sound switch.
// (Being built: this first form only creates an empty scene, so the other scenes can lead here.)
#pragma once

#include "engine/nodes/Scene.h"

class SelectScene : public engine::Scene {
public:
    static SelectScene* create();
    bool init() override;

    static bool firstEnter;
    static int selIndex;
    static bool bExitShowing;
};
