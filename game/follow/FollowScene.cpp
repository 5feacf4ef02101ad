#include "follow/FollowScene.h"

#include "engine/base/Ref.h"

bool FollowScene::playMode = false;
bool FollowScene::backGallery = false;

FollowScene* FollowScene::create() { return engine::createAutoreleased<FollowScene>(); }

bool FollowScene::init() { return Scene::init(); }
