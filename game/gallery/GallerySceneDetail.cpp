// GalleryScene: the detail panel, a free drawing or a coloured picture shown full size over the
// carousels, with a back arrow that only closes it and a delete button that, once the child has
// held the dialog's tick, removes the work for good: its carousel item, its file and the texture cached from it, and for a coloured picture also
// its colouring state, so the colouring scene starts that picture blank again.
#include <string>

#include "app/BackKey.h"
#include "core/QzGlobal.h"
#include "core/QzSaves.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "core/Thumbnails.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Widget.h"
#include "gallery/GalleryScene.h"
#include "gallery/WorkExport.h"
#include "widgets/CircleMenu.h"
#include "widgets/UIHoldConfirm.h"

namespace {

// Above the carousels while it is open.
constexpr int kDetailZ = 500;

}  // namespace

void GalleryScene::initDetailPanel() {
    detailPanel = engine::findWidgetByName(rootPanel, "Panel_detail");
    detailPanel->setLocalZOrder(kDetailZ);
    closeDetail();

    engine::Widget* back = static_cast<engine::Widget*>(detailPanel->getChildByName("Image_view_back"));
    back->setEnabled(true);
    back->setClickCallback([this](engine::Widget*) { closeDetail(); });
    // Over the scene's own back: while the panel shows, the back key only closes it.
    BackKey::onBack(detailPanel, [this] {
        closeDetail();
        return true;
    });

    engine::Widget* exportButton = static_cast<engine::Widget*>(detailPanel->getChildByName("Image_export"));
    exportButton->setEnabled(true);
    exportButton->setClickCallback([this](engine::Widget*) {
        WorkExport::exportSavedPicture(QzGlobal::getInstance()->getSaveName(detailNumber, detailKind),
                                       detailKind == 1 ? "draw" : "fill");
    });

    engine::Widget* remove = static_cast<engine::Widget*>(detailPanel->getChildByName("Image_delete"));
    remove->setEnabled(true);
    // A work is gone for good once deleted: the child is asked first, in a way not answered by
    // accident; a "no" leaves the picture open.
    remove->setClickCallback([this](engine::Widget*) {
        UIHoldConfirm::show(this, "delete_ask", [this] { deleteDetail(); });
    });
}

void GalleryScene::onClickDraw(void* tag) { openDetail(1, saveNumber(tag)); }

void GalleryScene::onClickFill(void* tag) { openDetail(2, saveNumber(tag)); }

void GalleryScene::openDetail(int kind, int n) {
    engine::logDebug("select fill %d", n);
    auto* view = static_cast<engine::Sprite*>(detailPanel->getChildByName("Sprite_view"));
    view->setAnchorPoint({0.5f, 0.5f});
    view->setPosition(visibleSize.width * 0.5f, visibleSize.height * 0.5f);
    view->setTexture(QzSaves::pictureTexture(QzGlobal::getInstance()->getSaveName(n, kind)));
    detailPanel->setVisible(true);
    detailPanel->setEnabled(true);
    detailKind = kind;
    detailNumber = n;
}

void GalleryScene::closeDetail() {
    detailPanel->setVisible(false);
    detailPanel->setEnabled(false);
}

void GalleryScene::deleteDetail() {
    closeDetail();
    if (detailKind != 1 && detailKind != 2) return;
    QzGlobal* global = QzGlobal::getInstance();
    engine::FileUtils& files = engine::FileUtils::instance();
    const std::string file = global->getSaveName(detailNumber, detailKind);
    viewMenus[detailKind]->removeItem(detailNumber);
    files.removeFile(file);
    files.removeFile(Thumbnails::pathFor(file));
    engine::TextureCache::instance().removeTextureForKey(file);
    if (detailKind == 2)
        files.removeFile(files.writablePath() + global->colorPrefix + std::to_string(detailNumber));
}
