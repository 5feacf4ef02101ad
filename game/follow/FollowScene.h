// FollowScene: the guided drawing of one picture, and the finished character playing.
// (Being built: this first form only creates an empty scene, so the other scenes can lead here.)
#pragma once

#include "engine/nodes/Scene.h"

class FollowScene : public engine::Scene {
public:
    static FollowScene* create();
    bool init() override;

    // Process-lifetime flags set by the scene that opens this one.
    static bool playMode;
    static bool backGallery;
};
