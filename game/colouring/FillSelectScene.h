// FillSelectScene: the colouring picture list. A carousel of every picture of the colouring
// catalogue in the order of its "order" values, each in a frame showing the child's saved
// colouring ("savefill<n>.png") or, before the first save, the bare outline. Locked pictures carry
// a padlock; touching one asks the host for a rewarded video and unlocks the picture for good once
// it has been watched. Touching an unlocked picture opens it in FillColorScene.
//
// The unlock flags "fr<n>" live in the unlock list the guided-drawing list writes too
// ("sp<n>"), so each list keeps the other's flags when it saves the file.
//
// Set-up and the carousel in FillSelectScene.cpp, picking a picture (open or unlock) in
// FillSelectScenePick.cpp.
#pragma once

#include <string>
#include <vector>

#include "game/core/JsonConfig.h"
#include "engine/base/Math.h"
#include "engine/nodes/Scene.h"

namespace engine {
class Widget;
}

// One catalogue entry as the list shows it.
struct S_FILL_DATA {
    int index = 0;  // position in the catalogue's "anims" array, from 0: the picture is index + 1
    int order = 0;  // its "order" value, the sort key of the list
};

class ThumbnailsNearScreen;

class FillSelectScene : public engine::Scene {
public:
    // The scene, autoreleased; nullptr when it cannot be built.
    static FillSelectScene* create();

    bool init() override;
    void initData();
    void initUI();
    void initBtns();
    void initListView();

    void onEnter() override;
    // Also drops the host's advertisement callback, so a late answer unlocks nothing.
    void onExit() override;

    // True unless the unlock list holds a non-zero "fr" + n.
    bool isFrameLock(int n) const;
    // The padlock of a locked item, near its lower right corner.
    engine::Node* createLock() const;
    // The carousel's callback: `tag` is the chosen item's tag, its picture number.
    void onSelectItem(void* tag);
    // Records the unlock of picture n in the unlock list and opens it a moment later.
    void unlockOk(int n);

    engine::Widget* rootPanel = nullptr;
    engine::Size itemSize;
    engine::Size visibleSize;
    JsonConfig unlocks;
    JsonConfig catalogue;
    std::vector<std::string> tips;   // picture n at n - 1
    std::vector<S_FILL_DATA> items;  // sorted by order

    // The "color_fill" event goes to the host on the first visit of the process only.
    static bool firstEnter;

    FillSelectScene() = default;

protected:
    ~FillSelectScene() override;

private:
    // "savefill<n>.png" when the picture has been saved, else its outline; "" when neither exists.
    static std::string previewFile(int n);
    // The item's preview comes as a thumbnail from `previews`, while the item is near the screen.
    engine::Node* createItem(int n, const std::string& preview, ThumbnailsNearScreen* previews) const;
    // Asks the host for the advertisement that unlocks picture n, as AD_VERSION says.
    void requestUnlock(int n);
    std::string tipOf(int n) const;
};
