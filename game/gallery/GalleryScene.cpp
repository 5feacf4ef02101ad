#include "gallery/GalleryScene.h"

#include "engine/base/Ref.h"

int GalleryScene::selIndex = 0;

GalleryScene* GalleryScene::create() { return engine::createAutoreleased<GalleryScene>(); }

bool GalleryScene::init() { return Scene::init(); }
