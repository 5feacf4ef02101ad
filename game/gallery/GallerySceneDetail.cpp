// GalleryScene: the detail panel, a free drawing or a coloured picture shown full size over the
// carousels, with a back arrow that only closes it and a delete button that, once the child has
// held the dialog's tick, removes the work for good: its carousel item, its file and the texture
// cached from it, and for a coloured picture also its colouring state, so the colouring scene
// starts that picture blank again. A free drawing also offers to go on drawing it; either kind,
// when its stroke log is whole and is the making of this very file, can be watched being made again.
#include <algorithm>
#include <memory>
#include <string>

#include "game/app/BackKey.h"
#include "game/app/SceneMap.h"
#include "game/core/QzGlobal.h"
#include "game/core/QzSaves.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "game/core/Thumbnails.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Widget.h"
#include "game/colouring/FillReplay.h"
#include "game/freedraw/DrawReplay.h"
#include "game/freedraw/DrawScene.h"
#include "game/gallery/GalleryScene.h"
#include "game/gallery/WorkExport.h"
#include "game/shared/ReplayExport.h"
#include "game/widgets/CircleMenu.h"
#include "game/widgets/SpriteButton.h"
#include "game/widgets/UIHoldConfirm.h"

namespace {

// Above the carousels while it is open.
constexpr int kDetailZ = 500;
// About ten times as fast as it was drawn, and never longer than this to watch.
constexpr double kReplaySpeed = 10.0;
constexpr double kLongestReplay = 20.0;
const char* const kReplayKey = "replay";

// The making of saved work n of `kind` (1 free drawing, 2 colouring) from its log.
std::unique_ptr<WorkReplay> makingOf(int kind, int n, const StrokeLog& log) {
    if (kind == 1) return std::make_unique<DrawReplay>(log);
    return std::make_unique<FillReplay>(n, log);
}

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
        WorkExport::MakingWriter making;
        if (detailPlayable_) {
            making = [kind = detailKind, n = detailNumber, log = detailLog_](const std::string& path) {
                std::unique_ptr<WorkReplay> replay = makingOf(kind, n, log);
                return replay->valid() && ReplayExport::writeWebP(*replay, log.width, log.height, path);
            };
        }
        WorkExport::exportSavedPicture(QzGlobal::getInstance()->getSaveName(detailNumber, detailKind),
                                       detailKind == 1 ? "draw" : "fill", std::move(making));
    });

    engine::Widget* remove = static_cast<engine::Widget*>(detailPanel->getChildByName("Image_delete"));
    remove->setEnabled(true);
    // A work is gone for good once deleted: the child is asked first, in a way not answered by
    // accident; a "no" leaves the picture open.
    remove->setClickCallback([this](engine::Widget*) {
        UIHoldConfirm::show(this, "delete_ask", [this] { deleteDetail(); });
    });

    if (engine::Widget* play = engine::findWidgetByName(detailPanel, "Button_play")) {
        new SpriteButton(play, [this] { playDetail(); });
    }
    if (engine::Widget* more = engine::findWidgetByName(detailPanel, "Button_continue")) {
        new SpriteButton(more, [this] {
            DrawScene::continueIndex = detailNumber;
            SceneMap::galleryToFreeDrawing();
        });
    }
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

    const bool drawing = kind == 1;
    detailPlayable_ = StrokeLog::loadFor(QzGlobal::getInstance()->getSaveName(n, kind), detailLog_);
    if (engine::Widget* play = engine::findWidgetByName(detailPanel, "Button_play")) play->setVisible(detailPlayable_);
    if (engine::Widget* more = engine::findWidgetByName(detailPanel, "Button_continue")) more->setVisible(drawing);
}

void GalleryScene::closeDetail() {
    stopReplay();
    detailPanel->setVisible(false);
    detailPanel->setEnabled(false);
}

void GalleryScene::playDetail() {
    stopReplay();
    replay_ = makingOf(detailKind, detailNumber, detailLog_);
    if (!replay_->valid()) {
        replay_.reset();
        return;
    }
    auto* view = static_cast<engine::Sprite*>(detailPanel->getChildByName("Sprite_view"));
    engine::Node* work = replay_->view();
    work->setPosition(view->position());
    detailPanel->addChild(work, view->localZOrder());
    view->setVisible(false);
    const double speed = std::max(kReplaySpeed, replay_->duration() / kLongestReplay);
    auto clock = std::make_shared<double>(0.0);
    detailPanel->schedule(
        [this, speed, clock](float dt) {
            *clock += dt * speed;
            replay_->advanceTo(*clock);
            // The last frame stays: it is the saved picture.
            if (replay_->finished()) detailPanel->unschedule(kReplayKey);
        },
        0, kReplayKey);
}

void GalleryScene::stopReplay() {
    if (!replay_) return;
    detailPanel->unschedule(kReplayKey);
    replay_->view()->removeFromParent();
    replay_.reset();
    if (engine::Node* view = detailPanel->getChildByName("Sprite_view")) view->setVisible(true);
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
    files.removeFile(StrokeLog::pathFor(file));
    if (detailKind == 2)
        files.removeFile(files.writablePath() + global->colorPrefix + std::to_string(detailNumber));
}
