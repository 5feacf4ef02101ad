#include "follow/FollowSelectScene.h"

#include "engine/base/Ref.h"

int FollowSelectScene::waitSplash = 0;
bool FollowSelectScene::firstLoad = true;
bool FollowSelectScene::firstEnter = true;
bool FollowSelectScene::firstReenter = true;

FollowSelectScene* FollowSelectScene::create() { return engine::createAutoreleased<FollowSelectScene>(); }

bool FollowSelectScene::init() { return Scene::init(); }
