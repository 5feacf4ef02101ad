// GalleryScene: what the child has made, in three views shown one at a time, each a carousel of
// framed thumbnails: finished guided drawings (follow, 0), free drawings (draw, 1) and coloured
// pictures (fill, 2). The three mode characters at half size are the tabs.
//
// Saved works are found by their save names, probing a fixed range of numbers per view: "spine" + n
// settings keys for n = 1 ... 100, "savedraw" + n + ".png" for n = 1 ... 99, "savefill" + n + ".png"
// for every picture of the colouring catalogue (at least 1 ... 9). A guided drawing is shown as its living character wearing the child's page and
// opens in the guided-drawing scene in play mode (which can delete it); a free drawing or a
// coloured picture opens full size in the detail panel, from which it can be deleted.
//
// The views are built once, in init; only a delete from the detail panel changes them while the
// scene is shown. Coming back here creates a new gallery, which probes again.
//
// Set-up, the tabs and the entry events in GalleryScene.cpp, the three views in
// GallerySceneViews.cpp, the detail panel in GallerySceneDetail.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/QzGlobal.h"
#include "engine/base/Math.h"
#include "engine/nodes/Scene.h"
#include "game/shared/StrokeLog.h"
#include "game/widgets/UISpineBtn.h"

namespace engine {
class Node;
class Widget;
}  // namespace engine

class CircleMenu;
class ThumbnailsNearScreen;
class WorkReplay;

class GalleryScene : public engine::Scene {
public:
    static constexpr int kViewCount = 3;
    // The highest save number each view probes, by view index.
    static constexpr int kLastFollow = 100;
    static constexpr int kLastDraw = QzGlobal::kLastDrawNumber;
    // The fill view probes every picture of the colouring catalogue, and never fewer than these.
    static constexpr int kLastFill = 9;

    static GalleryScene* create();

    void onEnter() override;
    bool init() override;

    void initBtns();
    void initListView();
    void initDrawView();
    void initFillView();
    void initFollowView();
    void initDetailPanel();

    // Carousel callbacks; the argument is the item's tag, its save number.
    void onClickDraw(void* tag);
    void onClickFill(void* tag);
    void onClickFollow(void* tag);
    void onCenterFollow(void* tag);
    // Shows view `index` and hides the other two.
    void onSelectView(int index);

    engine::Widget* rootPanel = nullptr;
    engine::Widget* codePanel = nullptr;
    engine::Widget* detailPanel = nullptr;
    UISpineBtn tabButtons;
    int detailKind = 0;  // 1 a free drawing, 2 a coloured picture
    int detailNumber = 0;
    engine::Size itemSize{488, 375};
    float frameScale = 1.0f;
    CircleMenu* viewMenus[kViewCount] = {nullptr, nullptr, nullptr};
    engine::Size visibleSize;
    int menuOffsetY = 40;
    // The follow view's characters, by the decimal picture number; a saved drawing whose files
    // cannot be read has a frame but no character, and no entry here.
    std::map<std::string, engine::Node*> previews;
    // The saved pictures this visit loaded: the texture cache lets them go when the gallery goes,
    // so a child's many saved works do not stay in memory for the rest of the session.
    mutable std::vector<std::string> shownFiles;
    // Shows the saved pictures' thumbnails while their items are on screen.
    ThumbnailsNearScreen* thumbnails = nullptr;

    // The view shown on entry: set by the scenes that open the gallery and by the tabs.
    static int selIndex;

    GalleryScene() = default;

protected:
    ~GalleryScene() override;

private:
    // The carousels hand an item's tag over as an untyped pointer.
    static int saveNumber(void* tag) { return static_cast<int>(reinterpret_cast<std::intptr_t>(tag)); }
    // A plain node of itemSize tagged n, with the frame sprite at its centre.
    engine::Node* makeItem(int n, const std::string& frame) const;
    // A framed saved picture, scaled to fit the frame less `margin` on each axis.
    engine::Node* makePictureItem(int n, const std::string& file, float margin) const;
    // The carousel of one view, placed above the middle of the screen in codePanel.
    CircleMenu* addMenu(const std::vector<engine::Node*>& items);
    // Shows a saved picture full size; kind 1 a free drawing, 2 a coloured picture.
    void openDetail(int kind, int n);
    void closeDetail();
    void deleteDetail();
    // The making of the work shown, replayed in place of its picture at about ten times speed.
    void playDetail();
    void stopReplay();

    std::unique_ptr<WorkReplay> replay_;
    StrokeLog detailLog_;  // the shown work's log, when it has a usable one
    bool detailPlayable_ = false;
};
