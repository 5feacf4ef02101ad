// FillSelectScene: the colouring picture list.
// (Being built: this first form only creates an empty scene, so the other scenes can lead here.)
#pragma once

#include "engine/nodes/Scene.h"

class FillSelectScene : public engine::Scene {
public:
    static FillSelectScene* create();
    bool init() override;

    static bool firstEnter;
};
