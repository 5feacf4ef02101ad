// FollowSelectScene: the guided-drawing picture list, the game's first scene. Every picture of the
// catalogue is a card of the carousel, grouped by type in the catalogue's "sort" order and sorted
// by "order" inside a type, with the promotion cards for other apps after the pictures of their
// type; the list starts at the catalogue's "middle" card. The sort row jumps to a type's first card.
// A tap on an unlocked picture opens it for drawing; a locked one asks the host for a rewarded
// video and is unlocked for good (in the unlock list on disk) once the video has been watched.
//
// The first list of the process starts the content update when its entry has finished, and the
// update's end brings a fresh list with the new pictures. Each list waits for the host's splash
// screen to end before it starts the menu music and, 0.7 s later, plays its entry sound.
//
// Set-up, the splash wait and the entry and exit hooks in FollowSelectScene.cpp, the cards in
// FollowSelectItems.cpp, the taps (cards, promotion, sort row, unlocking) in FollowSelectTaps.cpp.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/core/JsonConfig.h"
#include "engine/base/Math.h"
#include "engine/nodes/Scene.h"
#include "game/follow/FollowSelectCatalogue.h"
#include "game/follow/UISortBtn.h"

namespace engine {
class Widget;
}  // namespace engine

class CircleMenu;
class QzAssetMgr;

class FollowSelectScene : public engine::Scene {
public:
    // The scene, autoreleased; nullptr when its layout cannot be loaded.
    static FollowSelectScene* create();

    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // The splash wait.
    void update(float dt) override;
    bool init() override;

    // --- building (in init's order) ---------------------------------------------------------
    // The catalogue into the type buckets, the display order and its rotation.
    void initData();
    // Appends the listed promotion items to the buckets of their "intype".
    void insertNewGame();
    // Rotates displayList so that its card at 1-based position `middle` comes first.
    void setInitList(int middle);
    void initUI();
    void initBtns();
    void initListView();

    // --- cards ------------------------------------------------------------------------------
    // The picture's preview exists in the assets or among the updated files.
    bool isAnimExist(int number);
    // The picture's preview character, wearing the child's saved drawing once there is one;
    // null without preview files.
    engine::Node* createPreview(int number);
    engine::Node* createLock();
    engine::Node* createAdPreview(int number);

    // --- taps -------------------------------------------------------------------------------
    // The sort row: centres the first card of `type`.
    void onClickSort(int type);
    // The carousel position (0-based) of the first card of `type`.
    int getTypeIndex(int type);
    // Carousel callbacks; the argument is the card's tag, its item number.
    void onClickItem(void* tag);
    void onCenterItem(void* tag);
    void onClickAd(int number);
    // Stores the unlock and opens the picture.
    void unlockOk(int number);

    engine::Widget* rootPanel = nullptr;
    // Keyed by the decimal text of (picture number - 1).
    std::map<std::string, engine::Node*> previews;
    // Bucket indexes (type - 1) in display order.
    std::vector<int> sortOrder;
    std::vector<S_ANIM> typeBuckets[kFollowTypeCount];
    // Item numbers in carousel order, after the rotation.
    std::vector<int> displayList;
    UISortBtn sortButtons;
    engine::Size itemSize;
    CircleMenu* carousel = nullptr;
    engine::Size visibleSize;
    int middle = 1;
    QzAssetMgr* updateManager = nullptr;  // owned; only the first list of the process has one
    // The "tip" of each picture, at picture number - 1.
    std::vector<std::string> tips;
    // Keys "sp" + picture number; non-zero means unlocked.
    JsonConfig unlockList;

    // 0: waiting for the host's splash to end; 1: music and entry sound due; 2: done.
    static int waitSplash;
    // The content update has not been started yet in this process.
    static bool firstLoad;
    // No list has been set up yet in this process.
    static bool firstEnter;
    // No list has been set up yet since the home scene was first shown.
    static bool firstReenter;

    FollowSelectScene() = default;

protected:
    ~FollowSelectScene() override;
};
