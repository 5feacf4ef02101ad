// FollowScene: the guided drawing of one picture (QzGlobal's followId), and the finished character
// playing. It owns the step engine and the pen panel, wires the layout's buttons to the step
// engine, routes touches to it and tells the host how the drawing goes.
//
// Two modes, chosen by playMode before the scene is created: drawing (from the picture list: the
// picture's working files are reset from the shipped copies and drawn step by step) and play (from
// the gallery: the saved drawing plays at once). backGallery says the scene was opened from the
// gallery: the back button then leads there and the delete button shows.
//
// Working files, in the writable directory: "spine" + n + ".json", ".atlas" and ".png", copied from
// "boss/" + the same names; the step engine writes the child's composed drawing over the ".png".
//
// Set-up, buttons and touches in FollowScene.cpp; what the step engine calls back in
// FollowSceneSteps.cpp. Engine thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/nodes/Scene.h"
#include "game/stepengine/IDrawStepOwner.h"

namespace engine {
class Widget;
}  // namespace engine

class DrawStep;
class UIPenSelect;
class UIUndoButtons;

class FollowScene : public engine::Scene, public IDrawStepOwner {
public:
    // The scene, autoreleased; nullptr when it cannot be built.
    static FollowScene* create();

    bool init() override;
    void onExit() override;
    // Walks the character towards the finger; scheduled once the drawing is over.
    void update(float dt) override;

    // Resets the picture's working files from the shipped copies.
    void loadData();
    // The node arguments are not used.
    void initUI(engine::Node* node);
    void initBtns(engine::Node* node);
    void initEvent();
    // Creates the step engine and the pen panel and starts drawing, or playing.
    void initDrawPic();

    // --- what the step engine calls -----------------------------------------------------------
    engine::Node* hostNode() override { return this; }
    // 1: both step buttons off; any other value: the buttons follow the current step.
    void updateStepCtl(int mode) override;
    // A random pen for the new step, until the child has picked one by hand.
    void changePen() override;
    // Stage 1: the confirm button shows, still inert, with the pointing hand; stage 2 wires it.
    void showConfirmBtn(int stage) override;
    void finaleStarted() override;
    void preparePlayUI() override;
    // The argument is not used.
    void showActPanel(bool show) override;
    // Asks the host for an interstitial advertisement 0.7 s from now.
    void showInsertAd();
    // Opened from the gallery: a copy of the character on its stage, as a picture, to the export
    // folder (WorkExport).
    void exportCharacter();

    // Process-lifetime flags set by the scene that opens this one.
    static bool playMode;
    static bool backGallery;

    // Tag of the pointing hand over the confirm button.
    static constexpr int kHandTag = 1118;

    engine::Widget* rootPanel = nullptr;
    engine::Node* layoutNode = nullptr;
    std::string pictureName;
    engine::Size visibleSize;
    DrawStep* stepEngine = nullptr;
    UIPenSelect* penPanel = nullptr;
    std::unique_ptr<UIUndoButtons> undoButtons;
    engine::Widget* nextButton = nullptr;
    engine::Widget* lastButton = nullptr;
    // "fd_" + the picture's tip; empty in play mode.
    std::string levelName;
    // Set by the first touch that begins in the scene; moves and ends before it are ignored.
    bool touchBegun = false;

    FollowScene() = default;

protected:
    ~FollowScene() override;

private:
    // The stage picture under the playing character (and the frozen finished view).
    void addStage();
    // Copies the three shipped files over the working files and drops the cached page texture.
    void resetWorkingFiles();
    engine::Widget* widget(const char* name) const;
    // Enabled and bright, or disabled and dimmed.
    static void setButtonOn(engine::Widget* button, bool on);
};
