#include "colouring/FillSelectScene.h"

#include "engine/base/Ref.h"

bool FillSelectScene::firstEnter = true;

FillSelectScene* FillSelectScene::create() { return engine::createAutoreleased<FillSelectScene>(); }

bool FillSelectScene::init() { return Scene::init(); }
