// GalleryScene: building the scene, the home button and the view tabs, and the entry events.
#include "game/gallery/GalleryScene.h"

#include "game/app/BackKey.h"
#include "game/app/SceneMap.h"
#include "game/shared/WorkReplay.h"
#include "game/core/JavaApi.h"
#include "game/core/LayoutCheck.h"
#include "game/core/Random.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "game/widgets/ThumbnailsNearScreen.h"
#include "game/home/SelectScene.h"
#include "game/widgets/CircleMenu.h"
#include "game/widgets/SpriteButton.h"

namespace {

constexpr float kTabScale = 0.5f;

}  // namespace

int GalleryScene::selIndex = 0;

GalleryScene* GalleryScene::create() { return engine::createAutoreleased<GalleryScene>(); }

GalleryScene::~GalleryScene() {
    for (const std::string& file : shownFiles) engine::TextureCache::instance().removeTextureForKey(file);
    SpriteButton::releaseAll();
}

bool GalleryScene::init() {
    if (!Scene::init()) return false;
    visibleSize = engine::Director::instance().visibleSize();

    // Without its layout the scene cannot be shown; the scene change is refused instead.
    engine::Node* layout = engine::LayoutLoader::load("gallery_scene.csb");
    if (!layout) return false;
    rootPanel = static_cast<engine::Widget*>(layout->getChildByName("Panel_root"));
    std::vector<std::string> needed = UISpineBtn::layoutWidgets();
    needed.insert(needed.end(),
                  {"Panel_code", "Image_back", "Panel_detail/Image_view_back", "Panel_detail/Image_delete"});
    if (!rootPanel || !layoutHasWidgets(layout, "gallery_scene.csb", needed)) return false;
    // The detail view is a sprite, not a widget; a layout that made it something else is damaged too.
    engine::Node* view = engine::findWidgetByName(rootPanel, "Panel_detail")->getChildByName("Sprite_view");
    if (!dynamic_cast<engine::Sprite*>(view)) {
        engine::logWarning("LAYOUT: gallery_scene.csb has no widget \"Sprite_view\" that is a sprite");
        return false;
    }
    codePanel = engine::findWidgetByName(rootPanel, "Panel_code");
    addChild(layout);
    itemSize = {488, 375};

    thumbnails = ThumbnailsNearScreen::create();
    addChild(thumbnails);
    initBtns();
    initListView();
    initDetailPanel();

    JavaApi::JavaInterface("level", "gallery", "1");
    return true;
}

void GalleryScene::initBtns() {
    BackKey::pressButtonOnBack(this, new SpriteButton(engine::findWidgetByName(rootPanel, "Image_back"),
                                                      [] { SceneMap::backToHome(); }));

    tabButtons.animScale = kTabScale;
    tabButtons.init(rootPanel, selIndex);
    // The tab picked is remembered for the next visit from the home screen.
    tabButtons.onSelect = [this](int index) {
        onSelectView(index);
        selIndex = index;
    };
}

void GalleryScene::initListView() {
    initDrawView();
    initFillView();
    initFollowView();
    onSelectView(selIndex);
}

void GalleryScene::onSelectView(int index) {
    for (int i = 0; i < kViewCount; ++i) viewMenus[i]->setVisible(i == index);
}

void GalleryScene::onEnter() {
    Scene::onEnter();
    JavaApi::JavaInterface("hide_ad", "3", "0");
    if (Random::get(1, 10) <= 5) JavaApi::JavaInterface("ad", "1", "0");
}
