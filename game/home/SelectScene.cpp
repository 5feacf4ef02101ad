#include "home/SelectScene.h"

#include "engine/base/Ref.h"

bool SelectScene::firstEnter = true;
int SelectScene::selIndex = 0;
bool SelectScene::bExitShowing = false;

SelectScene* SelectScene::create() { return engine::createAutoreleased<SelectScene>(); }

bool SelectScene::init() { return Scene::init(); }
