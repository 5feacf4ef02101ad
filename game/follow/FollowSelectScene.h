// FollowSelectScene: the guided-drawing picture list, the game's first scene.
// (Being built: this first form only creates an empty scene, so the other scenes can lead here.)
#pragma once

#include "engine/nodes/Scene.h"

class FollowSelectScene : public engine::Scene {
public:
    static FollowSelectScene* create();
    bool init() override;

    static int waitSplash;
    static bool firstLoad;
    static bool firstEnter;
    static bool firstReenter;
};
