// SelectScene: the home screen. Three animated characters lead to the three modes (guided drawing,
// free drawing, colouring), a button to the gallery, a sound switch for music and effects, a bobbing
// title and three peeking animals. The back key opens the exit dialog and, while it is open,
// closes it as its cancel button does (app/BackKey.h); confirming it ends the engine.
#pragma once

#include "engine/nodes/Scene.h"
#include "game/widgets/UISpineBtn.h"

namespace engine {
class ImageView;
class Node;
class Widget;
}  // namespace engine

class SelectScene : public engine::Scene {
public:
    static SelectScene* create();

    bool init() override;
    void onEnter() override;

    // Mode 0 guided drawing, 2 colouring, any other value free drawing.
    void onClickSpine(int index);
    // Stores the sound switch, starts or stops the home music and shows the matching icon.
    void changeSound(bool on);
    // Opens the exit dialog on `parent` unless one is open.
    void showExitDlg(engine::Node* parent);

    engine::Widget* root = nullptr;
    UISpineBtn spineBtns;
    engine::ImageView* soundIcon = nullptr;

    static bool firstEnter;
    // The mode chosen last, highlighted on the next visit.
    static int selIndex;
    // True while an exit dialog is open.
    static bool bExitShowing;

    SelectScene() = default;

protected:
    ~SelectScene() override;

private:
    void initUI();
    void initBtns();
    void initSound();
    void initEvent();
    void initSpineBtn();

    // The open exit dialog, or null.
    engine::Node* exitDialog = nullptr;
};
